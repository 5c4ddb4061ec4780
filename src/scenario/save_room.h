// The room a scenario's saves need: the tables whose lines the scenario
// fixes (its cities, countries, sea nodes, reports waiting...) are written
// as a save would write them, with every number at the widest play may make
// it, and a scenario whose save would not fit what the load of a save reads
// is not started, naming the file, the field and the limit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class cGame;

struct sTableSaveRoom {
  std::u16string_view file;
  // What its lines stand for ("cities"), how many it has, and how many its
  // budget holds as play may write them.
  std::u16string_view what;
  std::uint64_t lines = 0;
  std::uint64_t mostLines = 0;
  // The field that grows the most in play, and by how many bytes.
  std::u16string_view field;
  std::uint64_t fieldBytes = 0;
  std::uint64_t bytes = 0;
  std::uint64_t budget = 0;
};

// The room each table the scenario fixes takes in the game's saves, at its
// widest, beside its load's budget.
std::vector<sTableSaveRoom> MeasuredSaveRooms(const cGame& game);
// Those of them that would not fit their loads' budgets.
std::vector<sTableSaveRoom> SaveRoomShortfalls(const cGame& game);

// Refuses (ExitDestroyingGame) a new game whose saves would not fit, each
// table at fault logged.
void CheckScenarioSaveRoom(const cGame& game);

}  // namespace tr
