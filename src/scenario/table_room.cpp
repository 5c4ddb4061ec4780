#include "scenario/table_room.h"

#include <algorithm>

#include "foundation/console_log.h"
#include "foundation/file_budgets.h"
#include "foundation/file_read.h"
#include "scenario/saved_fields.h"

namespace tr {
namespace {

// The header as written, each "\n" within it a line end, and the line end
// after it.
std::uint64_t HeaderBytes(const sSavedTable& table) {
  if (table.header.empty()) return 0;
  return table.header.size() + (std::ranges::count(table.header, u'\n') + 1) * table.lineEndUnits;
}

}  // namespace

std::uint64_t WidestLine(const sSavedTable& table, std::uint64_t textBytes) {
  const sSavedLine& line = table.lines.front();
  std::uint64_t bytes = table.lineEndUnits;
  for (const sSavedField& field : line.fields) {
    bytes += (field.kind == eSavedKind::kText ? textBytes : WidestWritten(field)) + 1;
  }
  // A writer that ends no line with a separator writes one fewer.
  return table.rowsEnded ? bytes : bytes - 1;
}

std::size_t MostLines(const sSavedTable& table, std::uint64_t textBytes) {
  const std::uint64_t budget = FileBudgetOf(table.file, kTextFileBudget);
  const std::uint64_t header = HeaderBytes(table);
  if (budget <= header) return 0;
  return static_cast<std::size_t>((budget - header) / WidestLine(table, textBytes));
}

bool RoomForLine(const sSavedTable& table, std::uint64_t textBytes, std::size_t held, std::u16string_view what) {
  const std::size_t most = MostLines(table, textBytes);
  if (held < most) return true;
  LogFormat(u"%s: nothing added, %s holds the %i lines a save of it can hold", what, table.file,
            static_cast<int>(most));
  return false;
}

}  // namespace tr
