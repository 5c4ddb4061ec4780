// Scenarios at the edges of what their readers accept (support/edge_scenarios.h),
// each started as the player's game is, played by the computer, saved after
// every country's turn and every save loaded and saved again: either the
// start refuses it, naming one of the files changed, or every save loads and
// is written back byte for byte.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/edge_scenarios.h"
#include "support/temp_dir.h"

namespace tr::test {
namespace {

constexpr char kEdgeScenario[] = "NorthernTide";

class EdgeScenario : public testing::TestWithParam<sEdgeScenario> {};

TEST_P(EdgeScenario, IsRefusedByNameAtItsStartOrLoadsBackFromEverySave) {
  const sEdgeScenario& variant = GetParam();
  TempDir root;
  const sEdgeOutcome outcome = PlayEdgeScenario(root.path(), kEdgeScenario, variant, 1, 11);
  EXPECT_TRUE(outcome.faults.empty()) << outcome.Describe();
  if (outcome.refused) {
    bool named = false;
    for (const sCorruption& edit : variant.edits) named = named || outcome.refusal.find(edit.file) != std::string::npos;
    for (const auto& file : variant.files) named = named || outcome.refusal.find(file.first) != std::string::npos;
    EXPECT_TRUE(named) << outcome.refusal;
  } else {
    EXPECT_GT(outcome.saves, 0);
  }
  RecordProperty("outcome", outcome.Describe());
  std::printf("[ outcome  ] %s: %s\n", variant.name.c_str(), outcome.Describe().c_str());
}

INSTANTIATE_TEST_SUITE_P(Sample, EdgeScenario,
                         testing::ValuesIn(ListEdgeScenarios(std::filesystem::path(TR_GAME_DIR) /
                                                             "data/scenarios" / kEdgeScenario)),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tr::test
