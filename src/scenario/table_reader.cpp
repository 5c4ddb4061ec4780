/*
 * Reads the game's ';'-separated tables, both scenario files and the files of a saved game, and
 * decides what each slip in them costs. In a scenario table, a bad number or an out-of-range value
 * is logged and read leniently. In a table read as a saved game's, the same slip ends the load
 * through RefuseDamagedTable. Two thread-local values carry that choice. cSavedTableScope names
 * the saved table now being read, and cWrittenBackLoad turns off the number checks.
 * ReadingSavedTable and the Log and Field helpers consult that state, so a scope must be alive
 * while its rows are read. cTableRows drives a cCsvReader row by row and checks each row against
 * the columns of its printf-style row format.
 */
#include "scenario/table_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/console_log.h"
#include "foundation/file_budgets.h"
#include "foundation/file_read.h"
#include "foundation/format.h"
#include "foundation/log_bound.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text_file.h"
#include "foundation/string_base.h"
#include "foundation/text.h"
#include "scenario/save_manifest.h"
#include "world/gra.h"

namespace tr {

void LogReaderText(std::string_view key) { LogLine(GetText(key)); }

void LogUnopenedTable(std::u16string_view path) {
  // A file refused for what it is (a link, over its budget) was logged so by
  // the reader already.
  eFileRefusal refusal = eFileRefusal::kNone;
  // Opened only to learn why the table could not be loaded; a file that opens now logs nothing
  // here. Refusals other than missing and folder were already logged by the reader.
  if (OpenGameFile(ResolveGamePath(path), kTextFileBudget, &refusal, true).is_open()) return;
  if (refusal == eFileRefusal::kMissing) LogFormat(u"ERROR: %s is missing; the game is not loaded", path);
  if (refusal == eFileRefusal::kFolder) LogFormat(u"ERROR: %s is a folder, not a file; the game is not loaded", path);
}

// Logs the failed-open line and its cause, then ends the game with exit code 1.
void FailMissingTable(std::u16string_view path) {
  LogLine(kOpenFailedLine);
  LogUnopenedTable(path);
  ExitDestroyingGame(1);
}

// The reader is returned only after it loaded; a reader that failed never reaches the OK line.
cCsvReader OpenTable(std::u16string_view opening_line, std::u16string_view path) {
  LogLine(opening_line);
  LogLine(path);
  cCsvReader reader(path);
  if (!reader.IsLoaded()) FailMissingTable(path);
  LogLine(kOpenOkLine);
  return reader;
}

void RefuseDamagedTable(std::u16string_view path, int line, std::u16string_view what) {
  const std::u16string where = line > 0 ? Format(u" at line %i (counting from 1)", line) : std::u16string();
  // A file as its save's list says it was written is no damage: the game
  // that saved it wrote what this load does not take.
  if (SavedFileAsListed(path)) {
    NoteLoadRefusal(eLoadRefusal::kAsWritten);
    LogFormat(u"ERROR: %s%s %s; the file is as the game saved it, by the save's list of files, yet its load does not "
              u"take it back, so the game is not loaded",
              path, where, what);
  } else {
    LogFormat(u"ERROR: %s%s %s; the game writes the files of a saved game whole, so the file is damaged and the game "
              u"is not loaded",
              path, where, what);
  }
  ExitDestroyingGame(1);
}

void CheckSavedTableStart(std::string_view text, std::u16string_view path) {
  // The empty check must come first: front() on empty text is undefined.
  if (text.empty()) RefuseDamagedTable(path, 0, u"is empty");
  if (text.front() != '#') RefuseDamagedTable(path, 1, u"does not begin with the table's '#' header line");
}

// Returns none only for a file that is missing and not named by its save's manifest, which marks
// an older save. Any other failure to open or read ends the load.
std::optional<std::string> ReadLaterSavedFile(std::u16string_view path, bool asText) {
  const std::filesystem::path file = ResolveGamePath(path);
  // Only a file that is not there makes an older save; one there that cannot
  // be read (a folder in its place, over its budget, gone meanwhile) would
  // otherwise load as if the save never had it.
  // A file the check of the save read is read from what it read.
  const bool checked = cCheckedFiles::Current() != nullptr && cCheckedFiles::Current()->Holds(file);
  eFileRefusal refusal = eFileRefusal::kNone;
  if (!checked && !OpenGameFile(file, kTextFileBudget, &refusal, true).is_open() &&
      refusal == eFileRefusal::kMissing) {
    const std::size_t split = path.rfind(u'\\');
    if (split == std::u16string_view::npos || !SaveManifestNames(path.substr(0, split), path.substr(split + 1))) {
      return std::nullopt;
    }
    LogFormat(u"ERROR: %s is missing, though the save was written with it; the game is not loaded", path);
    ExitDestroyingGame(1);
  }
  std::optional<std::string> bytes = asText ? ReadTextFile(file) : ReadWholeFile(file);
  if (!bytes) {
    LogFormat(u"ERROR: %s is there but cannot be read; only a save from before it was written lacks it, so the game "
              u"is not loaded",
              path);
    ExitDestroyingGame(1);
  }
  return bytes;
}

std::optional<std::string> ReadOptionalScenarioFile(std::u16string_view path, bool asText) {
  const std::filesystem::path file = ResolveGamePath(path);
  // The budget is looked up by file name, with kTextFileBudget as the fallback for names that have
  // none.
  const std::uint64_t budget = FileBudgetOf(file.filename().string(), kTextFileBudget);
  // Asked first and quietly, so that the refusal is logged once, in the line below.
  eFileRefusal refusal = eFileRefusal::kNone;
  if (OpenGameFile(file, budget, &refusal, true).is_open()) {
    if (std::optional<std::string> bytes = asText ? ReadTextFile(file) : ReadWholeFile(file)) return bytes;
  }
  // Only a missing file is optional; a refusal of kNone here means the file opened but its read
  // failed.
  if (refusal == eFileRefusal::kMissing) return std::nullopt;
  std::u16string why = refusal == eFileRefusal::kNone ? u"a read error" : std::u16string(RefusalText(refusal));
  if (refusal == eFileRefusal::kTooLarge) {
    // Reopened without a budget only to report the file's real size next to the budget it exceeds.
    why = Format(u"it holds %lli bytes, more than the %lli a file of its kind may hold",
                 static_cast<long long>(OpenGameFile(file, UINT64_MAX, nullptr, true).size()),
                 static_cast<long long>(budget));
  }
  LogFormat(u"ERROR: %s cannot be read whole (%s); the game is not loaded", path, why);
  ExitDestroyingGame(1);
}

// Logs `missing` and returns false when an older save lacks the file. Otherwise every record line
// must end in ';', start with a key listed in kinds and carry at least that kind's field count.
// More fields than that are passed to visit as they are.
bool ReadLaterSavedTable(std::u16string_view path, std::u16string_view missing,
                         std::span<const sSavedLineKind> kinds,
                         const std::function<void(const std::vector<std::string_view>& fields, int line)>& visit) {
  LogLine(kOpeningFileLine);
  LogLine(path);
  const std::optional<std::string> bytes = ReadLaterSavedFile(path, true);
  if (!bytes) {
    LogLine(missing);
    return false;
  }
  LogLine(kOpenOkLine);
  CheckSavedTableStart(*bytes, path);
  int lineNumber = 0;
  // A line of separators only holds no record, as in every table, and is passed over with empty ones.
  for (const sTextLine& line : TextLinesWithFields(*bytes)) {
    lineNumber = line.number;
    if (line.text.empty() || line.text[0] == '#') continue;
    // A record line not ending in ';' counts as cut short.
    if (line.text.back() != ';') RefuseDamagedTable(path, lineNumber, u"has a line cut short");
    // Empty fields are kept: one dropped would shift the values after it.
    const std::vector<std::string_view> fields = SplitTokens(line.text, true);
    // A line of separators only holds no record, as in every table.
    if (std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); })) continue;
    // fields[0] always exists here: the line is non-empty, ends in ';' and keeps empty fields, so
    // "U;;5;" gives "U", "", "5".
    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                   [&fields](const sSavedLineKind& k) { return k.key == fields[0]; });
    if (kind == kinds.end()) RefuseDamagedTable(path, lineNumber, u"has a line that is not the game's");
    if (fields.size() < kind->fields) RefuseShortSavedRow(path, lineNumber, fields.size(), kind->fields);
    visit(fields, lineNumber);
  }
  return true;
}

// An index past the end or text that is not a whole number refuses the row. The message counts
// fields from 1, so index 2 is reported as field 3.
int SavedWholeField(const std::vector<std::string_view>& fields, std::size_t i, std::u16string_view path, int line) {
  const std::optional<int> value = i < fields.size() ? WholeNumber(fields[i]) : std::nullopt;
  if (!value) RefuseDamagedTable(path, line, Format(u"has no whole number in field %i", static_cast<int>(i) + 1));
  return *value;
}

// For example, "has 3 fields of the 5 of a row (cut short?)".
void RefuseShortSavedRow(std::u16string_view path, int line, std::size_t count, std::size_t fields) {
  RefuseDamagedTable(path, line,
                     Format(u"has %i fields of the %i of a row (cut short?)", static_cast<int>(count),
                            static_cast<int>(fields)));
}

void CheckSavedTableStart(cCsvReader& reader, std::u16string_view path) {
  // Checks only before the first record is read; once reading has begun, the start was already
  // checked.
  if (reader.RecordCount() != 0) return;
  if (reader.Size() == 0) RefuseDamagedTable(path, 0, u"is empty");
  // Kept empty fields tell a blank or data line (one field at least) from a comment (none).
  if (reader.ReadRecord(true) != 0) RefuseDamagedTable(path, 1, u"does not begin with the table's '#' header line");
}

namespace {

// The path of the table read as a saved game's now, or none.
thread_local const std::u16string* tSavedTable = nullptr;
// Set by cWrittenBackLoad; when true, cTableRows::Next skips the number checks of saved tables.
thread_local bool tWrittenBack = false;

// Refuses a value of a saved table that its reader would log and go on past.
[[noreturn]] void RefuseSavedValue(std::u16string_view what, std::u16string_view value, std::u16string_view path,
                                   int line) {
  RefuseDamagedTable(path, line, Format(u"has %s of %s, a value the game never writes there", what, value));
}

// A value's line is one of a cause about the file: the value's name and what
// became of it.
bool AdmitValueLine(std::u16string_view path, std::u16string_view what, std::u16string_view outcome) {
  return AdmitLogLine(path, what, outcome);
}

// A decimal as the log shows it: every digit it needs, whatever its size.
template <typename Number>
std::string DecimalText(Number value) {
  char text[64];
  // to_chars without a precision gives the shortest text that reads back as the same value, so
  // 0.1f shows as "0.1".
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Why a number field does not read as what it says; empty when it does.
std::u16string_view NumberSlip(std::u16string_view text, eColumn column) {
  if (column == eColumn::kWhole) {
    if (!IsWholeNumberText(text)) return u"is not a whole number";
    // Text of digits can still overflow: "3000000000" passes the text check, but WholeNumber
    // rejects it.
    if (!WholeNumber(text)) return u"is beyond the 32-bit range";
    return {};
  }
  if (!IsDecimalNumberText(text)) return u"is not a number";
  // A decimal above the float range, such as "1e39", would not fit the float the field is read
  // into.
  if (std::abs(ParseLeadingDouble(text)) > std::numeric_limits<float>::max()) return u"is beyond the range of a decimal field";
  return {};
}

// In a saved table, the slip ends the load, with its own message for an empty field. In a scenario
// table, a warning is logged if AdmitValueLine lets it through, showing what the lenient parse
// reads and how many further columns of the row also slipped.
void LogNumberSlip(std::u16string_view field, eColumn column, std::u16string_view why, std::u16string_view path,
                   int line, std::size_t index, int more) {
  // A stranger's field can be of any length; the start of it is enough to find it.
  constexpr std::size_t kShownUnits = 40;
  // At most 40 units of the field are shown, followed by "..." when it was cut.
  const std::u16string_view text = CutUnits(field, kShownUnits);
  if (ReadingSavedTable(path)) {
    if (field.empty()) RefuseDamagedTable(path, line, Format(u"has field %i empty, where the game writes a number",
                                                             static_cast<int>(index) + 1));
    RefuseDamagedTable(path, line, Format(u"has \"%s%s\" in field %i, which %s", text,
                                          std::u16string_view(text.size() < field.size() ? u"..." : u""),
                                          static_cast<int>(index) + 1, why));
  }
  if (!AdmitValueLine(path, u"a number column that ", why)) return;
  const std::u16string readAs = column == eColumn::kWhole ? Format(u"%i", ParseLeadingInt(field))
                                                          : Utf8ToUtf16(DecimalText(ParseLeadingFloat(field)));
  std::u16string message =
      Format(u"WARNING: %s at line %i (counting from 1), column %i: \"%s%s\" %s; read as %s", path, line,
             static_cast<int>(index) + 1, text, std::u16string_view(text.size() < field.size() ? u"..." : u""), why,
             readAs);
  if (more > 0) message += Format(u" (and %i more columns of the row)", more);
  LogLine(message);
}

}  // namespace

// Only a saved scope sets tSavedTable, pointing at its own path_ member, so the scope must outlive
// the reading. The destructor restores the previous path, so scopes nest; a scope that is not
// saved leaves the enclosing one in force.
cSavedTableScope::cSavedTableScope(std::u16string_view path, bool saved)
    : path_(path), previous_(tSavedTable), saved_(saved) {
  if (saved_) tSavedTable = &path_;
}

cSavedTableScope::~cSavedTableScope() {
  if (saved_) tSavedTable = previous_;
}

// Sets the flag whatever it was and restores the previous value on destruction, so nested loads
// unwind in order.
cWrittenBackLoad::cWrittenBackLoad(bool writtenBack) : previous_(tWrittenBack) { tWrittenBack = writtenBack; }

cWrittenBackLoad::~cWrittenBackLoad() { tWrittenBack = previous_; }

// Matched by path text, so another table read inside a saved table's scope is still read
// leniently.
bool ReadingSavedTable(std::u16string_view path) { return tSavedTable != nullptr && *tSavedTable == path; }

// A missing field reads 0, so it is off. In a scenario table any nonzero value is on, so 2 is
// true. A saved table must hold exactly 0 or 1.
bool FieldSwitch(const std::vector<std::u16string>& fields, std::size_t i, std::u16string_view path, int line) {
  const std::int32_t value = FieldInt(fields, i);
  if (value != 0 && value != 1 && ReadingSavedTable(path)) {
    RefuseDamagedTable(path, line,
                       Format(u"has %i in field %i, where the game writes 0 or 1", value, static_cast<int>(i) + 1));
  }
  return value != 0;
}

std::int32_t SavedWholeIn(std::string_view text, int field, std::int32_t low, std::int32_t high,
                          std::u16string_view what, std::u16string_view path, int line) {
  const std::optional<std::int32_t> value = WholeNumber(text);
  // Tells a number too large for 32 bits apart from text that is no number at all. Field numbers
  // arrive already counted from 1.
  if (!value && IsWholeNumberText(text)) {
    RefuseDamagedTable(path, line, Format(u"has a number beyond the 32-bit range in field %i", field));
  }
  if (!value) RefuseDamagedTable(path, line, Format(u"has no whole number in field %i", field));
  if (*value < low || *value > high) {
    RefuseDamagedTable(path, line, Format(u"has %i in field %i, where the game writes %s", *value, field, what));
  }
  return *value;
}

double SavedDecimalIn(std::string_view text, int field, double low, double high, std::u16string_view what,
                      std::u16string_view path, int line) {
  if (!IsDecimalNumberText(text)) {
    RefuseDamagedTable(path, line, Format(u"has no number in field %i", field));
  }
  const double value = ParseLeadingDouble(text);
  // The negated test also refuses a NaN, since both comparisons fail for it. The bounds are
  // inclusive.
  if (!(value >= low && value <= high)) {
    RefuseDamagedTable(path, line, Format(u"has %s in field %i, where the game writes %s", DecimalText(value), field,
                                          what));
  }
  return value;
}

// Maps each conversion to a column: u"%i;%s;%.2f;" gives kWhole, kText, kDecimal, and "%lli" gives
// kWhole once the 'l's are skipped. Only i, d and f are checked as numbers; the other letters are
// text.
std::vector<eColumn> ColumnsOfRow(std::u16string_view rowFormat) {
  std::vector<eColumn> columns;
  for (std::size_t i = 0; i < rowFormat.size(); ++i) {
    if (rowFormat[i] != u'%') continue;
    ++i;
    // Flags, width, precision and length come before the conversion letter.
    constexpr std::u16string_view kConversions = u"diouxXfFeEgGaAcCsSp%";
    while (i < rowFormat.size() && kConversions.find(rowFormat[i]) == std::u16string_view::npos) ++i;
    // "%%" and a '%' at the very end add no column.
    if (i >= rowFormat.size() || rowFormat[i] == u'%') continue;
    const char16_t conversion = rowFormat[i];
    columns.push_back(conversion == u'i' || conversion == u'd' ? eColumn::kWhole
                      : conversion == u'f'                     ? eColumn::kDecimal
                                                               : eColumn::kText);
  }
  return columns;
}

// Only the first bad number field of a row is logged, and the rest are counted. Bad fields at
// indices 1 and 4 log column 2 with "(and 1 more columns of the row)". Fields past the format's
// columns are not checked.
void CheckNumberFields(const std::vector<std::u16string>& fields, const std::vector<eColumn>& columns,
                       std::u16string_view path, int line) {
  std::size_t first = 0;
  std::u16string_view why;
  int more = 0;
  for (std::size_t i = 0; i < fields.size() && i < columns.size(); ++i) {
    if (columns[i] == eColumn::kText) continue;
    const std::u16string_view slip = NumberSlip(fields[i], columns[i]);
    if (slip.empty()) continue;
    if (why.empty()) {
      first = i;
      why = slip;
    } else {
      ++more;
    }
  }
  if (!why.empty()) LogNumberSlip(fields[first], columns[first], why, path, line, first, more);
}

void CheckNumberField(const std::vector<std::u16string>& fields, std::size_t i, eColumn column,
                      std::u16string_view path, int line) {
  if (i >= fields.size() || column == eColumn::kText) return;
  const std::u16string_view why = NumberSlip(fields[i], column);
  if (!why.empty()) LogNumberSlip(fields[i], column, why, path, line, i, 0);
}

// Scenario rows are read with ReadRecord(false). Saved rows are read with ReadRow, and their
// trailing empty fields are then removed so they do not count toward the row's length, while empty
// fields in the middle keep the later values in place.
void ReadTableRow(cCsvReader& reader, bool savedGame) {
  if (!savedGame) {
    reader.ReadRecord(false);
    return;
  }
  reader.ReadRow();
  // Separators past the row's last value hold none either.
  while (!reader.fields.empty() && reader.fields.back().empty()) reader.fields.pop_back();
}

cTableRows::cTableRows(cCsvReader& reader, std::u16string_view rowFormat, std::u16string_view path, bool savedGame)
    : reader_(reader), columns_(ColumnsOfRow(rowFormat)), path_(path), savedGame_(savedGame), scope_(path, savedGame) {
  // The start is checked at construction, before Next has read any record, which is the only time
  // CheckSavedTableStart looks.
  if (savedGame_) CheckSavedTableStart(reader_, path_);
}

// Returns true for the next row with at least as many fields as the format has columns. Short rows
// are skipped with a warning, or refuse the load in a save. Extra fields refuse a save; a scenario
// warns and uses the first ones. At the end, if every non-empty row was short, the load fails:
// three rows each with 2 of 4 fields end the game.
bool cTableRows::Next() {
  const std::size_t columns = columns_.size();
  while (!reader_.AtEnd()) {
    ReadTableRow(reader_, savedGame_);
    // A line of blanks and separators holds no row, as in every table.
    if (savedGame_ && std::all_of(reader_.fields.begin(), reader_.fields.end(),
                                  [](const std::u16string& f) { return TrimBlanks(f).empty(); })) {
      reader_.fields.clear();
    }
    const std::size_t count = reader_.fields.size();
    if (count == 0) continue;
    if (count < columns) {
      if (savedGame_) RefuseShortSavedRow(path_, line(), count, columns);
      ++short_;
      LogAboutFile(path_, u"WARNING: row of %s at line %i (counting from 1) has %i fields of %i; row skipped", path_,
                   line(), static_cast<int>(count), static_cast<int>(columns));
      continue;
    }
    // whole_ counts rows long enough to read; together with short_ it drives the all-short check
    // after the loop.
    ++whole_;
    if (count > columns && savedGame_) {
      RefuseDamagedTable(path_, line(), Format(u"has more than the %i fields of a row", static_cast<int>(columns)));
    }
    if (count > columns) {
      LogAboutFile(path_,
                   u"WARNING: row of %s at line %i (counting from 1) has %lli fields, more than the %i of a row (two "
                   u"rows on one line?); its first %i are read and the rest left out",
                   path_, line(), static_cast<long long>(reader_.FieldCount()), static_cast<int>(columns),
                   static_cast<int>(columns));
    }
    // A saved load written back by the game skips the number checks; scenarios always check.
    if (!savedGame_ || !tWrittenBack) CheckNumberFields(reader_.fields, columns_, path_, line());
    return true;
  }
  if (whole_ == 0 && short_ > 0) {
    LogFormat(u"ERROR: none of the %i rows of %s has the %i fields a row needs; the game is not loaded", short_,
              path_, static_cast<int>(columns));
    ExitDestroyingGame(1);
  }
  return false;
}

// The reader's record count serves as the line number of the row just read.
int cTableRows::line() const { return static_cast<int>(reader_.RecordCount()); }

// A field past the end reads as 0, as FieldFloat reads 0.0f, so short rows give defaults rather
// than failing.
std::int32_t FieldInt(const std::vector<std::u16string>& fields, std::size_t i) {
  return i < fields.size() ? ParseLeadingInt(fields[i]) : 0;
}

float FieldFloat(const std::vector<std::u16string>& fields, std::size_t i) {
  return i < fields.size() ? ParseLeadingFloat(fields[i]) : 0.0f;
}

bool FieldFlag(const std::vector<std::u16string>& fields, std::size_t i) { return FieldInt(fields, i) != 0; }

std::vector<std::string_view> SplitTokens(std::string_view line, bool keepEmpty) {
  std::vector<std::string_view> tokens;
  SplitTokens(line, keepEmpty, tokens);
  return tokens;
}

// Splits on ';' and keeps at most cCsvReader::kMostFieldsKept tokens. Text after the last ';' is a
// token only when non-empty, so "a;b;" and "a;b" both give "a", "b". With keepEmpty, "a;;b;" gives
// "a", "", "b"; without it, empty tokens are dropped.
void SplitTokens(std::string_view line, bool keepEmpty, std::vector<std::string_view>& tokens) {
  tokens.clear();
  // Fields are a few letters long: a plain scan costs less than a library
  // search started for each of them.
  const char* const end = line.data() + line.size();
  const char* start = line.data();
  for (const char* at = start; at != end && tokens.size() < cCsvReader::kMostFieldsKept; ++at) {
    if (*at != ';') continue;
    if (at > start || keepEmpty) tokens.emplace_back(start, static_cast<std::size_t>(at - start));
    start = at + 1;
  }
  // The text after the last ';' is a field when it holds anything.
  if (start != end && tokens.size() < cCsvReader::kMostFieldsKept) {
    tokens.emplace_back(start, static_cast<std::size_t>(end - start));
  }
}

// Shared by the five Log helpers below: in a saved table each refuses the load, and otherwise each
// logs a warning if AdmitValueLine admits it. They differ only in how the value is shown and in
// the outcome named: ignored, held or row skipped.
void LogValueOutOfRange(std::u16string_view what, std::int64_t value, std::u16string_view path, int line) {
  if (ReadingSavedTable(path)) RefuseSavedValue(what, Utf8ToUtf16(std::to_string(value)), path, line);
  if (!AdmitValueLine(path, what, u" out of range; ignored")) return;
  LogFormat(u"WARNING: %s (%lli) out of range in %s at line %i (counting from 1); ignored", what, value, path, line);
}

void LogDecimalOutOfRange(std::u16string_view what, double value, std::u16string_view path, int line) {
  if (ReadingSavedTable(path)) RefuseSavedValue(what, Utf8ToUtf16(DecimalText(value)), path, line);
  if (!AdmitValueLine(path, what, u" out of range; ignored")) return;
  LogFormat(u"WARNING: %s (%s) out of range in %s at line %i (counting from 1); ignored", what, DecimalText(value),
            path, line);
}

void LogValueHeld(std::u16string_view what, std::int64_t value, std::int64_t held, std::u16string_view path,
                  int line) {
  if (ReadingSavedTable(path)) RefuseSavedValue(what, Utf8ToUtf16(std::to_string(value)), path, line);
  if (!AdmitValueLine(path, what, u" out of range; held")) return;
  LogFormat(u"WARNING: %s (%lli) out of range in %s at line %i (counting from 1); held at %lli", what, value, path,
            line, held);
}

void LogDecimalHeld(std::u16string_view what, double value, double held, std::u16string_view path, int line) {
  if (ReadingSavedTable(path)) RefuseSavedValue(what, Utf8ToUtf16(DecimalText(value)), path, line);
  if (!AdmitValueLine(path, what, u" out of range; held")) return;
  LogFormat(u"WARNING: %s (%s) out of range in %s at line %i (counting from 1); held at %s", what, DecimalText(value),
            path, line, DecimalText(held));
}

void LogRowOutOfRange(std::u16string_view what, std::int64_t value, std::u16string_view path, int line) {
  if (ReadingSavedTable(path)) RefuseSavedValue(what, Utf8ToUtf16(std::to_string(value)), path, line);
  if (!AdmitValueLine(path, what, u" out of range; row skipped")) return;
  LogFormat(u"WARNING: %s (%lli) out of range in %s at line %i (counting from 1); row skipped", what, value, path,
            line);
}

// An out-of-range value is logged as ignored and replaced by fallback: with range 0 to 4 and
// fallback 1, a 7 returns 1. A missing field reads 0 and is range-checked like any other value.
std::int32_t FieldIntIn(const std::vector<std::u16string>& fields, std::size_t i, std::int32_t low,
                        std::int32_t high, std::int32_t fallback, std::u16string_view what, std::u16string_view path,
                        int line) {
  const std::int32_t value = FieldInt(fields, i);
  if (value >= low && value <= high) return value;
  LogValueOutOfRange(what, value, path, line);
  return fallback;
}

std::int32_t HeldInRange(std::int32_t value, std::int32_t low, std::int32_t high, std::u16string_view what,
                         std::u16string_view path, int line) {
  if (value >= low && value <= high) return value;
  // The value is clamped to the nearer bound: with range 0 to 12, 15 becomes 12 and -3 becomes 0.
  const std::int32_t held = value < low ? low : high;
  LogValueHeld(what, value, held, path, line);
  return held;
}

float HeldInRange(float value, float low, float high, std::u16string_view what, std::u16string_view path,
                  int line) {
  if (value >= low && value <= high) return value;
  // A NaN fails both comparisons, so it is held at high.
  const float held = value < low ? low : high;
  LogDecimalHeld(what, value, held, path, line);
  return held;
}

std::int32_t FieldIntHeld(const std::vector<std::u16string>& fields, std::size_t i, std::int32_t low,
                          std::int32_t high, std::u16string_view what, std::u16string_view path, int line) {
  // A missing field reads 0, which is then clamped into the range like any other value.
  return HeldInRange(FieldInt(fields, i), low, high, what, path, line);
}

}  // namespace tr
