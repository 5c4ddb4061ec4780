// The tables play and events add lines to, beside the units' (held by the
// unit caps): each holds at most the lines that fit its load's budget past
// its header with every line at the widest its writer writes, so a game
// that reaches the cap still saves, and the save loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tr {

struct sSavedTable;

// The widest data line the table's writer writes: each field at its widest
// (a text at `textBytes`, the most its writer keeps of one), with its
// separator and the line end.
std::uint64_t WidestLine(const sSavedTable& table, std::uint64_t textBytes);
// The most data lines of the table a game holds.
std::size_t MostLines(const sSavedTable& table, std::uint64_t textBytes);
// Whether a line more fits beside the `held` ones; when not, logs that
// `what` (the event or the rule that adds it) adds nothing.
bool RoomForLine(const sSavedTable& table, std::uint64_t textBytes, std::size_t held, std::u16string_view what);

}  // namespace tr
