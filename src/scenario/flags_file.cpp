/*
 * Loads and saves the game flags, an array indexed by flag number, as "number;value;" lines ended
 * by CR LF. LoadFlags sets every flag to 0 before reading, so a flag with no line stays 0, and
 * WriteFlags writes a line only for a flag that is not 0. A save is checked line by line and
 * refused when damaged, while a scenario line that cannot be read is skipped or logged.
 */
#include "scenario/flags_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "foundation/console_log.h"
#include "foundation/fatal.h"
#include "foundation/format.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "scenario/saved_fields.h"
#include "scenario/scenario_paths.h"
#include "scenario/table_reader.h"
#include "scenario/table_writer.h"
#include "world/file_io.h"
#include "world/gra.h"

namespace tr {
namespace {

// The number indexes game.flags, so it lies below kGameFlagCount; the value may be any whole
// number.
constexpr sSavedField kFlagFields[] = {SavedWhole(u"Flag number", 0, kGameFlagCount - 1), SavedAnyWhole(u"Flag value")};
constexpr std::size_t kFlagKey[] = {0};
constexpr sSavedLine kFlagLines[] = {{.fields = kFlagFields, .unique = kFlagKey}};
// Every line, the header's too, ends with CR LF.
constexpr std::u16string_view kHeader = u"# flag no;flag value\r\n";

}  // namespace

const sSavedTable kFlagsFields{
    .file = u"flags.txt", .lines = kFlagLines};

void LoadFlags(cGame& game, std::u16string_view folder_template) {
  const std::u16string path = FolderFilePath(folder_template, u"flags.txt");
  LogLine(kOpeningFlagsLine);
  LogLine(path);
  const std::optional<std::string> bytes = ReadTextFile(ResolveGamePath(path));
  if (!bytes) {
    LogLine(kFlagsOpenFailedLine);
    LogUnopenedTable(path);
    FatalExit(1);
  }
  LogLine(kOpenOkLine);
  // Cleared first so that a flag absent from the file reads as 0, the value the writer leaves out.
  std::fill(game.flags.begin(), game.flags.end(), 0);
  // The game writes its header and "number;value;" lines, each with its line end.
  const bool saved = game.loadedGame == 1;
  const cSavedTableScope scope(path, saved);
  if (saved) CheckSavedTableStart(*bytes, path);
  int lineNumber = 0;
  for (const sTextLine& line : NonEmptyTextLines(*bytes)) {
    lineNumber = line.number;
    const std::string_view text = line.text;
    // A save's every line must have its line end, and each line that is no comment must end with
    // ';' after at least two fields.
    if (saved && !text.empty() &&
        (!line.ended || (text[0] != '#' && (text.back() != ';' || SplitTokens(text).size() < 2)))) {
      RefuseDamagedTable(path, lineNumber, u"has a line cut short");
    }
    if (text.empty() || text[0] == '#') continue;
    const std::size_t semicolon = text.find(';');
    if (saved) {
      // The game writes a flag's number and value as whole numbers: text
      // would read as 0 or as the digits before it.
      SavedWholeIn(text.substr(0, semicolon), 1, INT32_MIN, INT32_MAX, {}, path, lineNumber);
      // The value is the text between the first and second ';': in "5;12;" that is substr(2, 2),
      // the "12".
      SavedWholeIn(text.substr(semicolon + 1, text.find(';', semicolon + 1) - semicolon - 1), 2, INT32_MIN,
                   INT32_MAX, {}, path, lineNumber);
      const std::size_t fields = SplitTokens(text, true).size();
      if (fields > 2) {
        RefuseDamagedTable(path, lineNumber, Format(u"has %i fields, more than the 2 of a line", static_cast<int>(fields)));
      }
      // A flag of 0 is written as no line at all.
      if (ParseLeadingInt(text.substr(semicolon + 1)) == 0) {
        RefuseDamagedTable(path, lineNumber,
                           u"has 0 in field 2 (Flag value), where the game writes no line for a flag of 0");
      }
    }
    // A line with no ';', nothing before it or nothing after it (as in "5;") holds no flag and is
    // skipped.
    if (semicolon == std::string_view::npos || semicolon == 0 || semicolon + 1 == text.size()) continue;
    const std::int32_t number = ParseLeadingInt(text.substr(0, semicolon));
    // A number outside the array is logged and its line skipped rather than indexing past
    // game.flags.
    if (number < 0 || number >= kGameFlagCount) {
      LogValueOutOfRange(u"Flag number", number, path, lineNumber);
      continue;
    }
    // ParseLeadingInt stops at the second ';'; a number given on two lines keeps the later line's
    // value.
    game.flags[number] = ParseLeadingInt(text.substr(semicolon + 1));
  }
}

bool WriteFlags(const cGame& game, std::u16string_view folder) {
  const std::u16string path = SaveFilePath(folder, u"flags.txt");
  std::string text = Utf16ToCodePage(kHeader);
  // The whole text is built and converted to the code page before any file is opened.
  for (int number = 0; number < static_cast<int>(game.flags.size()); ++number) {
    if (game.flags[number] != 0) text += Utf16ToCodePage(Format(u"%i;%i;\r\n", number, game.flags[number]));
  }
  // When RehearsedFile takes the text, the method reports success without opening the file.
  if (RehearsedFile(path, text)) return true;
  LogLine(u"Opening file for writing...");
  LogLine(path);
  cReplacingFile file(ResolveGamePath(path));
  if (!file.IsOpen()) {
    LogLine(kFlagsOpenFailedLine);
    return false;
  }
  LogLine(kOpenOkLine);
  file.Write(text);
  if (file.Commit()) return true;
  LogLine(kFlagsOpenFailedLine);
  return false;
}

}  // namespace tr
