// The deeper run of the edge scenarios (support/edge_scenarios.h): one number
// field of one row at one end per case, on the built sample.
//   edge_sweep --list                      one line per case: number, name
//   edge_sweep [--grouped] --case N [--impulses K]
//       runs case N and prints its outcome; exit 0 when the start refused it
//       by name or every save loaded back byte for byte, 3 when not.
//   edge_sweep --edit FILE ROW FIELD VALUE [--impulses K]
//       the same for one field of one data row (from 0) given by hand.
// With --grouped the cases are the integration test's grouped variants.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "support/edge_scenarios.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tr::SetFatalExitInterceptor([](int code) { throw tr::FatalExitError(code); });
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool grouped = !args.empty() && args[0] == "--grouped";
  if (grouped) args.erase(args.begin());
  const std::filesystem::path sample = std::filesystem::path(TR_GAME_DIR) / "data/scenarios/NorthernTide";
  const std::vector<tr::test::sEdgeScenario> cases =
      grouped ? tr::test::ListEdgeScenarios(sample) : tr::test::ListSingleFieldEdges(sample);
  const std::string mode = args.empty() ? "" : args[0];
  if (mode == "--edit" && args.size() >= 5) {
    // One case given by hand: a field of a data row set to a value.
    const tr::test::sEdgeScenario edit{"by_hand",
                                       {{tr::test::sCorruption::Kind::kValue, args[1], std::atoi(args[2].c_str()),
                                         std::atoi(args[3].c_str()), args[4]}}};
    const int impulses = args.size() > 6 && args[5] == "--impulses" ? std::atoi(args[6].c_str()) : 1;
    tr::test::TempDir root;
    const tr::test::sEdgeOutcome outcome = tr::test::PlayEdgeScenario(root.path(), "NorthernTide", edit, impulses, 11);
    std::cout << edit.edits[0].Describe().substr(0, 120) << ": " << outcome.Describe() << '\n';
    return outcome.faults.empty() ? 0 : 3;
  }
  if (mode == "--list") {
    for (std::size_t i = 0; i < cases.size(); ++i) std::cout << i << ' ' << cases[i].name << '\n';
    return 0;
  }
  if (mode != "--case" || args.size() < 2) {
    std::cerr << "usage: edge_sweep [--grouped] --list | [--grouped] --case N [--impulses K]\n";
    return 2;
  }
  const long index = std::strtol(args[1].c_str(), nullptr, 10);
  const int impulses = args.size() > 3 && args[2] == "--impulses" ? std::atoi(args[3].c_str()) : 2;
  if (index < 0 || index >= static_cast<long>(cases.size())) return 2;
  tr::test::TempDir root;
  const tr::test::sEdgeOutcome outcome =
      tr::test::PlayEdgeScenario(root.path(), "NorthernTide", cases[index], impulses, 11);
  std::cout << index << ' ' << cases[index].name << ": " << outcome.Describe() << '\n';
  return outcome.faults.empty() ? 0 : 3;
}
