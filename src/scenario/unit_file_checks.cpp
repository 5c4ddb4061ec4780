/*
 * Validates unit-table values read from a file, logging each bad value with its path and line and
 * substituting a replacement. Level and supply outside their ranges become 1 and 0. Action points
 * above the scenario's most, found by scanning the constants' land and air tables from a floor of
 * 1, go to RefuseDamagedTable for a saved table and are otherwise held at that most. cGivenNumbers
 * remembers each number's first line so that a repeat can be reported.
 */
#include "scenario/unit_file_checks.h"

#include <algorithm>

#include "foundation/console_log.h"
#include "foundation/format.h"
#include "foundation/log_bound.h"
#include "scenario/scenario_constants.h"
#include "scenario/scenario_constants_layout.h"
#include "scenario/table_reader.h"
#include "units/unit.h"
#include "world/gra.h"
#include "world/value_limits.h"

namespace tr {

std::int32_t CheckedLevel(std::int32_t level, std::u16string_view path, int line) {
  if (level >= kMinUnitLevel && level <= kMaxUnitLevel) return level;
  LogValueOutOfRange(u"Unit level", level, path, line);
  return 1;
}

std::int32_t CheckedSupply(std::int32_t supply, std::u16string_view path, int line) {
  if (supply >= 0 && supply < consts_layout::kSupplyLevels) return supply;
  LogValueOutOfRange(u"Unit supply", supply, path, line);
  return 0;
}

std::int32_t MostLandActionPoints(const sScenarioConstants& constants) {
  constexpr int kDoctrineLevels = 6;
  std::int32_t most = 1;
  for (int doctrine = 0; doctrine < kDoctrineLevels; ++doctrine) {
    // Takes the maximum over all 6 doctrine levels times kLandTypeCount types, so one high entry
    // anywhere raises the cap for every land unit.
    for (int type = 0; type < kLandTypeCount; ++type) most = std::max(most, constants.LandActionPoints(doctrine, type));
  }
  return most;
}

std::int32_t MostAirActionPoints(const sScenarioConstants& constants) {
  std::int32_t most = 1;
  // Air types are taken as the contiguous codes kFighter through kStrategicBomber.
  for (int type = kFighter; type <= kStrategicBomber; ++type) most = std::max(most, constants.AirActionPoints(type));
  return most;
}

std::int32_t CheckedActionPoints(std::int32_t points, std::int32_t least, std::int32_t most, std::u16string_view what,
                                 std::u16string_view path, int line) {
  if (points < least) {
    LogValueOutOfRange(what, points, path, line);
    return 0;
  }
  // Exactly `most` passes unchanged; only a larger value reaches the saved-table check below.
  if (points <= most) return points;
  if (ReadingSavedTable(path)) {
    RefuseDamagedTable(path, line, Format(u"has %s %i, more than the scenario gives a unit (%i)", what, points, most));
  }
  LogAboutFile(path,
               u"WARNING: %s (%i) in %s at line %i (counting from 1) are more than the scenario gives a unit (%i); "
               u"held at %i",
               what, points, path, line, most, most);
  return most;
}

bool cGivenNumbers::Give(std::int32_t number, int line) {
  // emplace keeps the existing entry, so first->second is still the earlier line for the message.
  const auto [first, fresh] = lines_.emplace(number, line);
  if (fresh) return true;
  // Saves report the repeat without stopping, leaving the caller to decide.
  if (ReadingSavedTable(path_)) return false;
  LogFormat(u"ERROR: %s number %i is given at line %i and again at line %i of %s; the game tells them apart by "
            u"their numbers, so the scenario is not started",
            what_, number, first->second, line, path_);
  ExitDestroyingGame(1);
}

bool IsKnownTypeOf(int category, int type) { return CategoryOfType(type) == category; }

}  // namespace tr
