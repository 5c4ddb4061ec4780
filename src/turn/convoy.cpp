/*
 * Keeps each country's convoys in its own vector, indexed by country number minus one, beside a
 * result vector of the same size. Reset must size both before any convoy is added or looked up,
 * since ConvoysOf ends the game on a number outside them. Each add path checks its ports first,
 * then checks that the single convoys table still has room for a line, and only then appends a
 * convoy set up by sConvoy::Init. The marking helpers at the end flag the player-marker hexes of
 * port sea nodes for the convoys dialog.
 */
#include "turn/convoy.h"

#include <algorithm>

#include "foundation/console_log.h"
#include "foundation/format.h"
#include "scenario/table_room.h"
#include "world/city.h"
#include "world/city_rules.h"
#include "world/gra.h"
#include "world/object_numbers.h"
#include "world/map.h"
#include "world/panstwo.h"

namespace tr {

void sConvoy::Init(int ownerId, int convoyKind, cCity* departureCity, cCity* destinationCity) {
  // Without a game the convoy gets number 0 and keeps port size 0.
  id = gGame ? NewConvoyNumber(*gGame) : 0;
  owner = ownerId;
  departure = departureCity;
  destination = destinationCity;
  kind = convoyKind;
  amount = 0;
  portSize = 0;
  if (gGame && departureCity) {
    // Sea node IDs start at 1, and node ID n sits at index n - 1. A city with no node gives -1,
    // which IsNodeId refuses, so portSize stays 0.
    const int node = ConvoyPortNodeId(*gGame, departureCity);
    if (gGame->seaGraph.IsNodeId(node)) portSize = gGame->seaGraph.GetNode(node - 1).portSize;
  }
  unitsServed = 0;
  transportCost = 0.0f;
  destinationGroup = nullptr;
}

void cConvoyManager::Clear() {
  convoys.clear();
  results.clear();
}

void cConvoyManager::Reset(int countryCount) {
  Clear();
  // A negative count gives no countries rather than a huge size.
  convoys.resize(static_cast<std::size_t>(std::max(countryCount, 0)));
  // Results match the convoy vector index for index.
  results.resize(convoys.size());
}

std::vector<sConvoy>& cConvoyManager::ConvoysOf(int countryId) {
  // Valid numbers run from 1 to the size. With 3 countries, ID 3 gives index 2, while 0 or 4 is
  // logged and ends the game with exit code 1.
  if (countryId < 1 || countryId > static_cast<int>(convoys.size())) {
    LogFormat(u"ERROR: Convoys of country ID=%i asked for, there are %i countries!", countryId,
              static_cast<int>(convoys.size()));
    ExitDestroyingGame(1);
  }
  return convoys[static_cast<std::size_t>(countryId - 1)];
}

const std::vector<sConvoy>& cConvoyManager::ConvoysOf(int countryId) const {
  // Shares the range check of the non-const overload, which itself changes nothing.
  return const_cast<cConvoyManager*>(this)->ConvoysOf(countryId);
}

void cConvoyManager::RemoveFirstConvoy(int countryId) {
  std::vector<sConvoy>& list = ConvoysOf(countryId);
  // The remaining convoys keep their order, each moving up one place.
  if (!list.empty()) list.erase(list.begin());
}

namespace {

// Every country's convoys are lines of one table.
bool RoomForConvoy(const cConvoyManager& manager, std::u16string_view what) {
  // The table holds the convoys of all countries, so the count sums every list.
  std::size_t held = 0;
  for (const auto& list : manager.convoys) held += list.size();
  return RoomForLine(kConvoysFields, 0, held, what);
}

}  // namespace

int cConvoyManager::AddSupplyConvoy(cCity* departure, cCity* destination, int countryId) {
  if (!departure || !destination || !IsPort(*departure) || !IsPort(*destination)) return -1;
  // Ports are checked before room, and the country number is checked only afterwards, by
  // ConvoysOf.
  if (!RoomForConvoy(*this, Format(u"[AI]: a supply convoy of country %i", countryId))) return -1;
  std::vector<sConvoy>& list = ConvoysOf(countryId);
  sConvoy convoy;
  convoy.Init(countryId, kConvoySupplies, departure, destination);
  const int maximum = gGame->constants.Int(48, 1);
  const auto index = static_cast<std::size_t>(countryId - 1);
  // supplyInfo is indexed by country number minus one. A country past its end counts as holding 0,
  // so the convoy carries the full maximum.
  const int supply = index < destination->supplyInfo.size() ? destination->supplyInfo[index] : 0;
  // For example, a maximum of 10 and a supply of 7 give 3. A supply of 12 gives -2, which is
  // logged and set to 0, and the convoy is still added.
  convoy.amount = maximum - supply;
  if (convoy.amount < 1) {
    LogLine(u"Znowu k*wa jakis konwoj z wartoscia <= 0");
    convoy.amount = 0;
  }
  list.push_back(convoy);
  return convoy.id;
}

namespace {

cCity* PortCityOnNode(const cGame& game, int nodeId) {
  // The node ID must already be valid and the map present. The node's main hex must lie on the map
  // and hold a port city, else the result is nullptr.
  const sWezelGrafuMorz& node = game.seaGraph.GetNode(nodeId - 1);
  if (!game.map->IsInside(node.x, node.y)) return nullptr;
  cCity* city = game.map->GetHex(node.x, node.y)->city;
  return city && IsPort(*city) ? city : nullptr;
}

cCity* CityOnHex(const cGame& game, int x, int y) {
  // Unlike PortCityOnNode, any city counts here, port or not.
  if (!game.map || !game.map->IsInside(x, y)) return nullptr;
  return game.map->GetHex(x, y)->city;
}

}  // namespace

int cConvoyManager::AddConvoyFromDialog(int departureNodeId, int destinationNodeId, int countryId) {
  const cGame& game = *gGame;
  // Checks run in order: node IDs, then port cities, then room. Each failure logs and returns -1
  // with nothing added.
  if (!game.seaGraph.IsNodeId(departureNodeId)) {
    LogFormat(u"ERROR: New convoy has departure sea node with ID=%i, there's no such sea node!", departureNodeId);
    return -1;
  }
  if (!game.seaGraph.IsNodeId(destinationNodeId)) {
    LogFormat(u"ERROR: New convoy has destination sea node with ID=%i, there's no such sea node!", destinationNodeId);
    return -1;
  }
  cCity* departure = PortCityOnNode(game, departureNodeId);
  if (!departure) {
    LogFormat(u"ERROR: New convoy has departure sea node with ID=%i, there's no port city for this sea node!",
              departureNodeId);
    return -1;
  }
  cCity* destination = PortCityOnNode(game, destinationNodeId);
  if (!destination) {
    LogFormat(u"ERROR: New convoy has destination sea node with ID=%i, there's no port city for this sea node!",
              destinationNodeId);
    return -1;
  }
  if (!RoomForConvoy(*this, u"The convoys dialog")) return -1;
  std::vector<sConvoy>& list = ConvoysOf(countryId);
  sConvoy convoy;
  // The amount stays 0, as Init left it.
  convoy.Init(countryId, kConvoySupplies, departure, destination);
  list.push_back(convoy);
  return convoy.id;
}

int cConvoyManager::AddConvoyFromEvent(int countryId, int kind, int amount, int x1, int y1, int x2, int y2,
                                       std::u16string_view what) {
  cCity* departure = CityOnHex(*gGame, x1, y1);
  cCity* destination = CityOnHex(*gGame, x2, y2);
  if (!departure || !destination || !RoomForConvoy(*this, what)) return -1;
  std::vector<sConvoy>& list = ConvoysOf(countryId);
  sConvoy convoy;
  // Any code other than supplies becomes production points, and the amount is taken as given.
  convoy.Init(countryId, KnownConvoyKind(kind), departure, destination);
  convoy.amount = amount;
  list.push_back(convoy);
  return convoy.id;
}

void cConvoyManager::RemoveConvoysBetweenHexes(int countryId, int kind, int x1, int y1, int x2, int y2) {
  const cCity* departure = CityOnHex(*gGame, x1, y1);
  const cCity* destination = CityOnHex(*gGame, x2, y2);
  // With no city on either hex nothing is removed, and ConvoysOf is not reached.
  if (!departure || !destination) return;
  std::erase_if(ConvoysOf(countryId), [&](const sConvoy& convoy) {
    // The kind is normalized the same way, so code 5 also removes production-point convoys.
    return convoy.kind == KnownConvoyKind(kind) && convoy.departure == departure && convoy.destination == destination;
  });
}

bool cConvoyManager::HasConvoyTo(const cCity* destination, int countryId) const {
  const std::vector<sConvoy>& list = ConvoysOf(countryId);
  return std::any_of(list.begin(), list.end(),
                     [destination](const sConvoy& convoy) { return convoy.destination == destination; });
}

namespace {

constexpr std::uint32_t kFlagChoice = 0x8000;
constexpr std::uint32_t kFlagsChoiceAndZone = 0xC000;

// Flags the player-marker hex of every port node the test lets through.
template <typename Accept>
void MarkPorts(Accept accept) {
  // Without a game or a map, nothing is cleared or marked.
  if (!gGame || !gGame->map) return;
  cMap& map = *gGame->map;
  // Earlier highlights are cleared first, so only this call's choices show.
  map.ClearHexFlags(kFlagsChoiceAndZone, false);
  for (const sWezelGrafuMorz& node : gGame->seaGraph.nodes) {
    if (!node.IsPort() || !map.IsInside(node.x, node.y)) continue;
    // The test sees the controller of the port's main hex, but the flag goes on the node's
    // player-marker hex, which may lie elsewhere.
    if (!accept(node, static_cast<int>(map.GetHex(node.x, node.y)->controller))) continue;
    if (map.IsInside(node.playerMarkerX, node.playerMarkerY)) {
      map.GetHex(node.playerMarkerX, node.playerMarkerY)->AddFlags(kFlagChoice, -1);
    }
  }
}

}  // namespace

void MarkConvoyCandidateCities(int countryId) {
  // Departure candidates are the ports whose main hex the country itself controls.
  MarkPorts([countryId](const sWezelGrafuMorz&, int controller) { return controller == countryId; });
}

void MarkConvoyCitiesForAction(int countryId, int excludedNodeId) {
  const cCountry* country = gGame ? gGame->GetCountry(countryId) : nullptr;
  // An unknown country leaves the map's flags as they were.
  if (!country) return;
  MarkPorts([&](const sWezelGrafuMorz& node, int controller) {
    // Controllers below 1 are skipped before IsAlly is asked, and the chosen departure node is
    // left out.
    return node.id != excludedNodeId && controller >= 1 && country->IsAlly(controller);
  });
}

std::int32_t cConvoyManager::HighestId() const {
  // Starting at 0 means a game with no convoys gives 0, and negative numbers never win.
  std::int32_t highest = 0;
  for (const auto& list : convoys) {
    for (const sConvoy& convoy : list) highest = std::max(highest, convoy.id);
  }
  return highest;
}

}  // namespace tr
