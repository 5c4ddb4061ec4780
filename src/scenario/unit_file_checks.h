// Checks of the unit files' values that index the tables of the scenario
// constants: a value out of its range is logged with the file and line and
// replaced by the value a new unit has.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tr {

struct sScenarioConstants;

// Levels run 1 to 5; anything else reads as 1.
std::int32_t CheckedLevel(std::int32_t level, std::u16string_view path, int line);
// Supply levels run 0 to 50; anything else reads as 0.
std::int32_t CheckedSupply(std::int32_t supply, std::u16string_view path, int line);
// The most action points the scenario's constants give a land or an air unit
// at the start of a turn (at least 1: foot soldiers may always step).
std::int32_t MostLandActionPoints(const sScenarioConstants& constants);
std::int32_t MostAirActionPoints(const sScenarioConstants& constants);
// Action points from `least` to `most`: paths and ranges are sized from them,
// and a unit never has more. Fewer than `least` read as 0, more are held at `most`.
std::int32_t CheckedActionPoints(std::int32_t points, std::int32_t least, std::int32_t most, std::u16string_view what,
                                 std::u16string_view path, int line);
// The numbers a unit or fleet table gives, each with the line it is first
// given at. Units, ships and fleets are found by their numbers (in the unit
// state of a save, a fleet's ships, a transport's cargo), so a scenario's
// table that gives one number twice is refused at the start, naming both
// lines. A save's table is left to its reader (Give says false): an earlier
// release started such scenarios, and its saves keep their units apart by order.
class cGivenNumbers {
 public:
  cGivenNumbers(std::u16string_view what, std::u16string_view path) : what_(what), path_(path) {}
  // Records the number as given at the line: false when it was given before.
  bool Give(std::int32_t number, int line);
  bool Given(std::int32_t number) const { return lines_.contains(number); }

 private:
  std::u16string what_;
  std::u16string path_;
  std::unordered_map<std::int32_t, int> lines_;
};

// Whether a type code is one of the kind's codes (land 0-6 and 60, air 20-22, naval 40-45).
bool IsKnownTypeOf(int category, int type);

// The lines of the air and naval units' tables before the units on the map
// and before those in reserve.
inline constexpr std::u16string_view kOnMapLine = u"#On map";
inline constexpr std::u16string_view kInReserveLine = u"#In reserve";

}  // namespace tr
