// A save of this version loads as it was written, or not at all. Once its
// files are read, the game writes them again in memory, as its next save
// would, and compares each with the bytes it read: a value it read as some
// other, a line it passed over or wrote twice, a byte-order mark or a line
// end it dropped would otherwise be gone or changed in the next save without
// a word. Saves of an earlier version keep their readers' leniency.
#pragma once

#include <string>
#include <string_view>

namespace tr {

class cGame;

// For a game loaded from a save of this version (its Info.ini gives this
// program's version and the mark of its list): writes its save's files in
// memory, stamped with the time the save holds, and refuses the load
// (RefuseDamagedTable) at the first line of a file that differs from what the
// game read, naming the file, the line, the field and what the game writes
// there. A play-by-e-mail player past the last the game keeps, which an
// earlier release wrote, is the one difference let through.
void CheckSaveWritesBack(const cGame& game);

// Where two texts of one file first differ, in words that follow the file and
// line: "has ... where the game writes ...". `line` is set to the line
// (counting from 1), or 0 for a file of bytes, whose offset the words give.
std::u16string FirstDifference(std::u16string_view file, std::string_view read, std::string_view written,
                               int& line);

}  // namespace tr
