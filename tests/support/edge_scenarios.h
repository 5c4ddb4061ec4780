// Scenarios at the edges of what their readers accept, made from the built
// sample: numbers at the ends of their fields, names of every byte a name
// keeps and of the longest length. Each is started as the player's game is,
// played by the computer on every side, saved after every country's turn,
// and every save loaded and saved again: the game either refuses the
// scenario at its start, naming the file, or writes back what it loaded.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/scenario_corruption.h"

namespace tr::test {

struct sEdgeScenario {
  std::string name;                 // a test name: letters, digits and '_'
  std::vector<sCorruption> edits;   // applied in order to the scenario's folder
  // Whole files written in the folder before the edits: name, bytes.
  std::vector<std::pair<std::string, std::string>> files = {};
};
// A case prints as its name.
inline void PrintTo(const sEdgeScenario& variant, std::ostream* out) { *out << variant.name; }

// The grouped variants the integration test runs: for each table, every
// number of its first data row at the low end and of its last data row at
// the high end (32-bit ends for whole numbers, a float's for decimals); the
// names of the unit, city, country, fleet, commander and sea zone tables
// with every byte a name may hold, and at the longest length names keep;
// every flag the game holds, each at the lowest value.
std::vector<sEdgeScenario> ListEdgeScenarios(const std::filesystem::path& scenarioFolder);

// One variant per number field, row (first and last) and end: the deeper run
// of the tool.
std::vector<sEdgeScenario> ListSingleFieldEdges(const std::filesystem::path& scenarioFolder);

struct sEdgeOutcome {
  bool refused = false;             // at the start, before any save
  std::string refusal;              // the ERROR line of the refusal
  int saves = 0;                    // saves written and loaded back
  std::vector<std::string> faults;  // each: what went wrong, and where
  // "plays+loads back (N saves)", "refused at start: ...", "FAULT: ..."
  std::string Describe() const;
};

// Copies the built scenario into the root, applies the variant, plays it
// `impulses` impulses from the seed, saving after every country's turn, and
// loads each save and saves it again, comparing every file byte for byte.
sEdgeOutcome PlayEdgeScenario(const std::filesystem::path& root, const std::string& scenario,
                              const sEdgeScenario& variant, int impulses, int seed);

}  // namespace tr::test
