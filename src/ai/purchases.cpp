// The computer opponent's purchases of one turn: wishes are kept in the
// country's purchase queue and carried out, first affordable first, until
// nothing more can be paid; a new wish is chosen only when the queue is
// empty. New units wait in the reserve for the deployment.
#include "ai/purchases.h"

#include <algorithm>
#include <array>
#include <memory>

#include "ai/ai_phase.h"
#include "ai/country_ai.h"
#include "foundation/console_log.h"
#include "foundation/format.h"
#include "foundation/game_lock.h"
#include "foundation/random.h"
#include "units/jednostka_ladowa.h"
#include "units/jednostka_lotnicza.h"
#include "units/jednostka_morska.h"
#include "world/gra.h"
#include "world/object_numbers.h"
#include "world/panstwo.h"
#include "world/unit_room.h"

namespace tr {
namespace {

// Land-warfare doctrine is never researched by purchase.
constexpr int kMaxLevel = 5;
// Every pass pays a positive price, so the passes end; this only guards
// against prices so small that the turn would never finish.
constexpr int kMaxPurchasePasses = 10000;

const sScenarioConstants& Constants() { return gGame->constants; }

bool IsArmour(int type) { return type == kArmouredDivision || type == kArmouredCorps; }

// The common test of the three level-up searches; zeroActionPointsFrozen
// lets a frozen unit without action points qualify too.
bool MayLevelUp(cJednostka& unit, bool zeroActionPointsFrozen) {
  // A unit qualifies only below the top level and with its action points untouched this turn,
  // since they still equal its starting points.
  if (unit.level >= kMaxLevel || unit.actionPoints != unit.startingActionPoints) return false;
  // Zero action points pass the first test only when the starting points are zero too; such a unit
  // then qualifies only if the flag is set and it is a land unit whose freeze time is still
  // running.
  if (unit.actionPoints == 0) {
    const auto* land = dynamic_cast<const cJednostkaLadowa*>(&unit);
    if (!zeroActionPointsFrozen || !land || land->freezeTime <= 0) return false;
  }
  return unit.GetLevelUpHint(nullptr);
}

// Every copy of the code goes, not only the first, so a wish queued twice is ended by one purchase
// or one refusal.
void RemoveEvery(std::vector<std::int32_t>& queue, int code) { std::erase(queue, code); }

int PurchasedCategory(int code) {
  // Any code other than the land and air unit purchases counts as naval; it is called only for the
  // three unit purchases, the only codes that carry a unit type.
  return code == kBuyLandUnit ? kCategoryLand : code == kBuyAirUnit ? kCategoryAir : kCategoryNaval;
}

// The kind of unit a purchase category buys: the first seven are land
// units, the next three air units, the rest ships.
int CategoryKind(int category) {
  // For example, category 6 buys a land unit, 7 an air unit, and 10 a ship.
  return category <= 6 ? kCategoryLand : category <= 9 ? kCategoryAir : kCategoryNaval;
}

std::u16string NewUnitName(const cCountry& country, int type) {
  // When the draw is not negative, the number is between 10 and 99, because the remainder runs
  // from 0 to 89.
  const int number = 10 + RandomDraw() % 90;
  const std::u16string* typeName = country.GetUnitTypeName(type);
  // A type without a name still gets a name: the number followed by a space.
  return Format(u"%d %s", number, typeName ? *typeName : std::u16string());
}

// The fields every new unit starts with.
void StartNewUnit(cUnit& unit, const cCountry& country, int type) {
  unit.owner = country.id;
  // A type's name may be as long as its table line: kept as every unit's name is.
  unit.SetName(NewUnitName(country, type));
  unit.SetType(type);
  unit.inReserve = 1;
  unit.spotted = 0;
  unit.SetCommander(nullptr);
  // The unit stands on no hex until the deployment takes it from the reserve.
  unit.x = -1;
  unit.y = -1;
}

void StartNewMapUnit(cJednostka& unit, const cCountry& country, int type) {
  StartNewUnit(unit, country, type);
  unit.SetSupplySourceX(-1);
  unit.SetSupplySourceY(-1);
  unit.level = 1;
  // With both action-point counts at zero and no freeze time running, MayLevelUp refuses a newly
  // built unit.
  unit.actionPoints = 0;
  unit.startingActionPoints = 0;
  unit.attacked = 0;
  unit.wasAttacked = 0;
}

void BuildLandUnit(cCountry& country, int type) {
  auto unit = std::make_unique<cJednostkaLadowa>();
  StartNewMapUnit(*unit, country, type);
  unit->strength = 100;
  unit->transporter = nullptr;
  unit->transporterId = -1;
  unit->shoreBombardmentEffect = 0.0f;
  unit->freezeTime = 0;
  unit->SetSupply(Constants().FullSupplyLevel());
  unit->ComputeCombatValue();
  // The lock is held only for the push: until then the unit lives in this local pointer and
  // nothing else in the game can reach it.
  GameLockGuard lock(__FILE__, __LINE__);
  gGame->reservePool.push_back(std::move(unit));
}

void BuildAirUnit(cCountry& country, int type) {
  auto unit = std::make_unique<cJednostkaLotnicza>();
  StartNewMapUnit(*unit, country, type);
  unit->strength = Constants().AirMaxStrength(type);
  unit->SetSupply(Constants().FullSupplyLevel());
  unit->ComputeCombatValue();
  GameLockGuard lock(__FILE__, __LINE__);
  gGame->reservePool.push_back(std::move(unit));
}

void BuildNavalUnit(cCountry& country, int type) {
  auto ship = std::make_unique<cJednostkaMorska>();
  // A ship takes its number before its common fields are set, and it skips StartNewMapUnit, so it
  // gets no level, action points, supply or supply source; it waits in the naval reserve, not in
  // the reserve pool.
  ship->id = NewShipNumber(*gGame);
  StartNewUnit(*ship, country, type);
  ship->hitPoints = ship->maxHitPoints = Constants().ShipHitPoints(type);
  ship->fleet = nullptr;
  ship->fleetId = -1;
  ship->shoreBombardmentDone = 0;
  ship->airstrikeDone = 0;
  ship->reconDone = 0;
  ship->canBeRepaired = 1;
  ship->availableInTurns = 0;
  GameLockGuard lock(__FILE__, __LINE__);
  gGame->navalReserve.push_back(std::move(ship));
}

}  // namespace

// It maps a category to a unit type by a fixed offset for each kind: categories 0 to 6 give the
// same type, 8 gives type 21, and 10 gives type 40.
int PurchaseCategoryType(int category) {
  switch (CategoryKind(category)) {
    case kCategoryLand: return category;
    case kCategoryAir: return category + 13;
    default: return category + 30;
  }
}

bool IsPurchasableType(int code, int type) {
  switch (code) {
    case kBuyLandUnit: return type >= kInfantryDivision && type <= kAirborneDivision;
    case kBuyAirUnit: return type >= kFighter && type <= kStrategicBomber;
    case kBuyNavalUnit: return type >= kAircraftCarrier && type <= kAmphibiousShip;
    default: return false;
  }
}

// With no game, or with a type outside the three buyable ranges, the price is 0;
// BuildPurchasedUnits drops such a wish and ends the turn's purchases.
float NewUnitPrice(int type) {
  if (!gGame) return 0.0f;
  const sScenarioConstants& k = Constants();
  if (type >= kInfantryDivision && type <= kAirborneDivision) return k.Float(79, type + 2) * k.Float(9, type + 2);
  if (type >= kFighter && type <= kStrategicBomber) {
    return static_cast<float>(k.Int(14, type - 19)) * k.Float(81, type - 18);
  }
  if (type >= kAircraftCarrier && type <= kAmphibiousShip) return k.Float(85, type - 39);
  return 0.0f;
}

float InvasionPointPrice(const cCountry& country) {
  const sScenarioConstants& k = Constants();
  // Points owed make the next point no cheaper than the first.
  return k.Float(86, 3) + static_cast<float>(std::max(country.invasionPointsUsed, 0)) * k.Float(87, 3);
}

float SeaTransportPointsPrice(const cCountry& country) {
  const sScenarioConstants& k = Constants();
  // The price rises one step for every whole 10 points held, because the division is done on
  // integers before the cast: 25 points give 2 steps.
  return k.Float(86, 2) + static_cast<float>(std::max(country.GetTotalSeaTransportPoints(), 0) / 10) * k.Float(87, 2);
}

float StrategicMovementPointPrice(const cCountry& country) {
  const sScenarioConstants& k = Constants();
  // Each point bought raises strategicMovementMax by one, so each point costs one step more than
  // the one before.
  return k.Float(86, 1) + static_cast<float>(country.strategicMovementMax) * k.Float(87, 1);
}

float ResearchInvestmentPrice(int technology) { return Constants().Float(90, technology + 2); }

void cCountryAI::MakePurchases() {
  AiPhaseScope scope("MakePurchases");
  if (!gGame || !country) return;
  std::vector<std::int32_t>& queue = country->aiSettings.PurchaseQueue;
  // Level-ups and research were chosen for the units and points of an earlier turn.
  RemoveEvery(queue, kBuyLandLevelUp);
  RemoveEvery(queue, kBuyAirLevelUp);
  RemoveEvery(queue, kBuyResearch);
  // Each pass lets ChoosePurchase add a wish if the queue is empty, then buys at most one wish;
  // the turn ends when a pass buys nothing.
  for (int pass = 0;; ++pass) {
    if (pass == kMaxPurchasePasses) {
      LogFormat(u"[AI]: %ls - purchases stopped after %i passes", country->name, pass);
      return;
    }
    // The choice is built again on every pass and filled only when the queue was empty. A level-up
    // or research wish is therefore bought in the pass that chose it. If it cannot be paid for, it
    // is the only entry, so the pass buys nothing and the turn ends with it still queued.
    sPurchaseChoice choice;
    ChoosePurchase(choice);
    if (!BuildPurchasedUnits(choice)) return;
  }
}

void cCountryAI::ChoosePurchase(sPurchaseChoice& choice) {
  std::vector<std::int32_t>& queue = country->aiSettings.PurchaseQueue;
  if (!queue.empty()) return;
  // The order of preference is an air level-up, then armour, then another land unit's level-up,
  // then research, then strategic movement, and last a new unit.
  if (cJednostkaLotnicza* air = FindAirUnitToLevelUp()) {
    queue.push_back(kBuyAirLevelUp);
    choice.airUnit = air;
    choice.airUnitPrice = air->GetLevelUpCost();
    return;
  }
  cJednostkaLadowa* land = FindArmourToLevelUp();
  if (!land) land = FindLandUnitToLevelUp();
  if (land) {
    queue.push_back(kBuyLandLevelUp);
    choice.landUnit = land;
    choice.landUnitPrice = land->GetLevelUpCost();
    return;
  }
  const int technology = ChooseResearch();
  if (technology != -1) {
    queue.push_back(kBuyResearch);
    choice.technology = technology;
    choice.researchPrice = ResearchInvestmentPrice(technology);
    return;
  }
  if (country->strategicMovementMax < country->aiSettings.DesiredStrategicMovementPoints) {
    // No price is kept for this wish: BuildPurchasedUnits works it out from the country when it
    // buys.
    queue.push_back(kBuyStrategicMovementPoint);
    return;
  }
  const int category = ChoosePurchaseCategory();
  // With no category drawn the queue stays empty, so the walk that follows finds nothing and the
  // turn's purchases end.
  if (category < 0) return;
  const int type = PurchaseCategoryType(category);
  // The type and price of a new unit are kept in the country's settings, not in the choice, so a
  // unit wish still queued in a later pass or turn keeps them.
  sNewUnitPurchaseData& pending = country->aiSettings.NewUnitPurchaseData;
  const int kind = CategoryKind(category);
  if (kind == kCategoryLand) {
    pending.landType = type;
    pending.landPrice = NewUnitPrice(type);
    queue.push_back(kBuyLandUnit);
  } else if (kind == kCategoryAir) {
    pending.airType = type;
    pending.airPrice = NewUnitPrice(type);
    queue.push_back(kBuyAirUnit);
  } else {
    pending.navalType = type;
    pending.navalPrice = NewUnitPrice(type);
    queue.push_back(kBuyNavalUnit);
  }
}

bool cCountryAI::BuildPurchasedUnits(sPurchaseChoice& choice) {
  std::vector<std::int32_t>& queue = country->aiSettings.PurchaseQueue;
  const sNewUnitPurchaseData& pending = country->aiSettings.NewUnitPurchaseData;
  // Entries that cannot be paid for are passed over, so the first affordable entry in queue order
  // is the one bought.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const int code = queue[i];
    float price = 0.0f;
    int pendingType = -1;
    bool hasTarget = true;
    switch (code) {
      case kBuyInvasionPoint: price = InvasionPointPrice(*country); break;
      case kBuySeaTransportPoints: price = SeaTransportPointsPrice(*country); break;
      case kBuyAirLevelUp:
        price = choice.airUnitPrice;
        hasTarget = choice.airUnit != nullptr;
        break;
      case kBuyLandLevelUp:
        price = choice.landUnitPrice;
        hasTarget = choice.landUnit != nullptr;
        break;
      case kBuyResearch:
        price = choice.researchPrice;
        hasTarget = choice.technology >= 0 && choice.technology < kTechCount;
        break;
      case kBuyLandUnit: price = pending.landPrice; pendingType = pending.landType; break;
      case kBuyAirUnit: price = pending.airPrice; pendingType = pending.airType; break;
      case kBuyNavalUnit: price = pending.navalPrice; pendingType = pending.navalType; break;
      case kBuyStrategicMovementPoint: price = StrategicMovementPointPrice(*country); break;
      // A code this switch does not know stays in the queue and is passed over.
      default: continue;  // never acted on
    }
    // A wish that costs nothing, or has nothing to buy, would be bought again
    // and again: it goes, and so do the purchases of this turn.
    if (!(price > 0.0f) || !hasTarget) {
      LogFormat(u"[AI]: %ls - purchase %i removed: its price is %.2f", country->name, code, price);
      RemoveEvery(queue, code);
      return false;
    }
    // Only the three unit purchases set pendingType, so the test below applies to them alone.
    if (pendingType != -1 && !IsPurchasableType(code, pendingType)) {
      LogFormat(u"[AI]: %ls - purchase %i removed: unit type %i cannot be bought so", country->name, code,
                pendingType);
      RemoveEvery(queue, code);
      return false;
    }
    // At the most units of its kind a game holds, only this wish goes: the
    // other wishes are made as ever, and a new one is chosen while a kind the
    // country buys has room.
    if (pendingType != -1 && !RoomForUnit(*gGame, PurchasedCategory(code),
                                          Format(u"[AI]: %ls - purchase %i", country->name, code))) {
      RemoveEvery(queue, code);
      // Returning true starts another pass; if the queue is now empty, ChoosePurchase can choose a
      // kind that still has room.
      if (AnyPurchasedKindHasRoom()) return true;
      // Else the rest of the queue is walked from its start, as a pass walks it.
      i = static_cast<std::size_t>(-1);
      continue;
    }
    const double points = country->productionPoints;
    const bool affordable = points >= static_cast<double>(price);
    switch (code) {
      // Invasion and sea transport points are not removed after a purchase, so they are bought
      // pass after pass while their rising price can be paid. Once unaffordable they are removed,
      // and the pass still returns true so the next pass goes on with the rest.
      case kBuyInvasionPoint:
        if (affordable) {
          // The count behind the price is capped at kMaxPoints, so the price stops rising there.
          country->invasionPointsUsed = std::min(country->invasionPointsUsed + 1, kMaxPoints);
          country->AddInvasionPoints(1);
          country->AddProductionPoints(-price);
        } else {
          RemoveEvery(queue, code);
        }
        return true;
      case kBuySeaTransportPoints:
        if (affordable) {
          country->AddSeaTransportPoints(10);
          country->AddProductionPoints(-price);
        } else {
          RemoveEvery(queue, code);
        }
        return true;
      default: break;
    }
    // Other unaffordable wishes stay queued, and the walk tries the next entry.
    if (!affordable) continue;
    switch (code) {
      case kBuyAirLevelUp: choice.airUnit->AiLevelUp(); break;
      case kBuyLandLevelUp: choice.landUnit->AiLevelUp(); break;
      case kBuyResearch:
        {
          std::int32_t& invested = country->techInvestments[static_cast<std::size_t>(choice.technology)];
          // The investment count is capped at kMaxPoints; ChooseResearch counts these investments.
          invested = std::min(invested + 1, kMaxPoints);
        }
        country->AddProductionPoints(-price);
        break;
      case kBuyLandUnit:
        BuildLandUnit(*country, pendingType);
        country->AddProductionPoints(-price);
        break;
      case kBuyAirUnit:
        BuildAirUnit(*country, pendingType);
        country->AddProductionPoints(-price);
        break;
      case kBuyNavalUnit:
        BuildNavalUnit(*country, pendingType);
        country->AddProductionPoints(-price);
        LogFormat(u"[AI]: %ls - bought a ship of type %i for %.2f PP", country->name, pendingType, price);
        break;
      case kBuyStrategicMovementPoint:
        country->strategicMovementMax += 1;
        country->AddStrategicMovementPoints(1);
        country->AddProductionPoints(-price);
        break;
      default: break;
    }
    // Returning true after a purchase starts the next pass, which walks the queue again from its
    // start.
    RemoveEvery(queue, code);
    return true;
  }
  // Returned when the queue is empty or nothing in it could be paid for: MakePurchases then stops.
  return false;
}

bool cCountryAI::AnyPurchasedKindHasRoom() const {
  const std::array<std::int32_t, kPurchaseCategoryCount>& weights = country->aiSettings.NewUnitPurchasePreferences;
  for (int k = 0; k < kPurchaseCategoryCount; ++k) {
    if (weights[static_cast<std::size_t>(k)] <= 0) continue;
    const int kind = CategoryKind(k);
    // Only categories with a positive weight count, so a kind with room that the country never
    // draws does not keep the purchases going.
    if (UnitsHeld(*gGame, kind) < MostUnits(kind)) return true;
  }
  return false;
}

int cCountryAI::ChoosePurchaseCategory() {
  const std::array<std::int32_t, kPurchaseCategoryCount>& weights = country->aiSettings.NewUnitPurchasePreferences;
  float total = 0.0f;
  for (std::int32_t weight : weights) total += static_cast<float>(weight);
  // The draw is divided by 32767, so a draw of 16383 gives about 0.5.
  const float r = static_cast<float>(RandomDraw() / 32767.0);
  if (!(total > 0.0f)) {
    // Without weights every cumulated chance is undefined: nothing is bought.
    LogFormat(u"Error in determining purchase. Random no = %.2f. Cumulated chance = %.2f", r, 0.0);
    return -1;
  }
  // A category of weight 0 is never drawn, also not by the draw 0; when
  // rounding leaves the last chance below the draw, the last weighted one wins.
  float cumulated = 0.0f;
  int lastWeighted = -1;
  // For example, weights 2, 0, 1 (the rest 0) give a total of 3. A draw of 0.5 picks category 0,
  // at a chance of 0.667. A draw of 0.8 passes over category 1 and picks category 2, at 1.0.
  for (int k = 0; k < kPurchaseCategoryCount; ++k) {
    cumulated += static_cast<float>(weights[static_cast<std::size_t>(k)]) / total;
    if (weights[static_cast<std::size_t>(k)] <= 0) continue;
    lastWeighted = k;
    if (cumulated >= r) return k;
  }
  return lastWeighted;
}

int cCountryAI::ChooseResearch() const {
  const sScenarioConstants& k = Constants();
  for (int i = 0; i < kTechCount; ++i) {
    if (i == kDoctrineTech) continue;
    const std::size_t at = static_cast<std::size_t>(i);
    const int level = country->techLevels[at];
    // A technology is passed over at the table's top level or at the country's desired level,
    // whichever is lower, and also when the progress it needs is not positive.
    if (level >= k.Int(89, i + 2) || level >= country->aiSettings.DesiredTechLevels[at]) continue;
    const int needed = k.Int(88, i + 2);
    if (needed <= 0) continue;
    const float ratio = static_cast<float>(country->researchProgress[at]) / static_cast<float>(needed);
    const int investments = country->techInvestments[at];
    // The fewer investments allowed, the further the progress has come: below a quarter up to 3,
    // below a half up to 2, below three quarters up to 1, and none after that. For example, 60 of
    // 200 needed (0.3) with 1 investment returns this technology. The first one in index order
    // wins.
    if ((ratio < 0.25f && investments < 3) || (ratio >= 0.25f && ratio < 0.5f && investments < 2) ||
        (ratio >= 0.5f && ratio < 0.75f && investments < 1)) {
      return i;
    }
  }
  return -1;
}

cJednostkaLotnicza* cCountryAI::FindAirUnitToLevelUp() const {
  for (cJednostkaLotnicza* unit : ownAir) {
    // With the flag false, an air unit with no action points never qualifies.
    if (MayLevelUp(*unit, false)) return unit;
  }
  return nullptr;
}

cJednostkaLadowa* cCountryAI::FindArmourToLevelUp() const {
  for (cJednostkaLadowa* unit : ownLand) {
    if (IsArmour(unit->type) && MayLevelUp(*unit, false)) return unit;
  }
  return nullptr;
}

cJednostkaLadowa* cCountryAI::FindLandUnitToLevelUp() const {
  // Units can be raised only to levels up to n, the capped level of technology 0; below 2 there is
  // no level to raise a unit to.
  const int n = std::min(country->GetTechLevel(0), kMaxLevel);
  if (n < 2) return nullptr;
  std::array<int, kMaxLevel + 1> count{};
  for (const cJednostkaLadowa* unit : ownLand) {
    // Armour is left out, because FindArmourToLevelUp serves it first; the counts are indexed by
    // level, and index 0 is unused.
    if (!IsArmour(unit->type) && unit->level >= 1 && unit->level <= kMaxLevel) ++count[unit->level];
  }
  const auto& desired = country->aiSettings.DesiredLandForcesStructure;
  float desiredSum = 0.0f;
  float unitSum = 0.0f;
  for (int level = 1; level <= n; ++level) {
    desiredSum += static_cast<float>(desired[static_cast<std::size_t>(level - 1)]);
    unitSum += static_cast<float>(count[static_cast<std::size_t>(level)]);
  }
  // This keeps the division below from dividing by zero; when the desired sum is zero, every share
  // is 0 and no level is wanted.
  if (desiredSum == 0.0f) desiredSum = 0.00001f;
  if (unitSum == 0.0f) unitSum = 0.00001f;
  // Levelling a unit of level L up raises the share of level L + 1.
  for (int level = n - 1; level >= 1; --level) {
    const float wanted = static_cast<float>(desired[static_cast<std::size_t>(level)]) / desiredSum;
    const float actual = static_cast<float>(count[static_cast<std::size_t>(level + 1)]) / unitSum;
    if (!(wanted > actual)) continue;
    for (cJednostkaLadowa* unit : ownLand) {
      // Here the flag is true, so a frozen land unit with no action points may also be chosen.
      if (!IsArmour(unit->type) && unit->level == level && MayLevelUp(*unit, true)) return unit;
    }
  }
  return nullptr;
}

}  // namespace tr
