// The per-turn values shared by land and air units.
#include "units/jednostka.h"

#include <algorithm>

#include "scenario/scenario_constants_layout.h"

namespace tr {

cJednostka::~cJednostka() = default;

int cJednostka::SetSupplySourceX(int value) { return supplySourceX = value; }
int cJednostka::SetSupplySourceY(int value) { return supplySourceY = value; }
// The rules read a supply level from tables of its levels, and a unit's table
// holds it within them: a scenario's constants that reach past the last
// level (a harbour's spread, a ship's supply) give the last.
int cJednostka::SetSupply(int value) { return supply = std::min(value, consts_layout::kSupplyLevels - 1); }
int cJednostka::AddActionPoints(int amount) { return actionPoints += amount; }
int cJednostka::SetStartingActionPoints(int value) { return startingActionPoints = value; }

void cJednostka::AddLevel(int delta) {
  if (level + delta <= 0) return;
  level += delta;
  ComputeCombatValue();
}

}  // namespace tr
