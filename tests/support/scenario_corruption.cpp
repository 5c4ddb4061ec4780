/*
 * Damages copies of a scenario or save folder's tables and plays the result to see whether the
 * game refuses it or survives it. ListCorruptions reads each table with ReadLines and lists value
 * edits for the number fields of chosen rows, plus doubled and dropped rows for the linked tables.
 * ApplyCorruption rewrites one file for one sCorruption, addressing rows by data-row index, so
 * comment, blank and section lines never count. PlayCorrupted applies one corruption, then loads
 * and plays it, returning an empty string unless something went wrong.
 */
#include "support/scenario_corruption.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "ai/autoplay.h"
#include "foundation/fast_digest.h"
#include "foundation/fatal.h"
#include "foundation/file_write.h"
#include "foundation/text.h"
#include "foundation/random.h"
#include "support/game_run_scope.h"
#include "support/temp_dir.h"
#include "scenario/save_game.h"
#include "scenario/save_manifest.h"
#include "turn/game_steps.h"
#include "world/gra.h"
#include "world/scenario_check.h"
#include "support/temp_dir.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

// The tables a scenario folder holds, read by the load.
const char* const kTables[] = {"land_units.csv", "air_units.csv",  "naval_units.csv",    "fleets.csv",
                               "commanders.csv", "cities.csv",     "countries.csv",      "unit_names.csv",
                               "convoys.csv",    "sea_nodes.csv",  "sea_edges.csv",      "relations.csv",
                               "losses.csv",     "ai_data.csv",    "cities_diagram.csv", "flags.txt",
                               "Info.ini",       "topography.csv", "cities_supply_info.csv", "cities_convoy_info.csv",
                               "consts.csv"};
// The tables whose rows other tables point to by number, or which must hold one row per object.
const char* const kLinkedTables[] = {"land_units.csv", "air_units.csv", "naval_units.csv", "fleets.csv",
                                     "commanders.csv", "cities.csv",    "convoys.csv",     "sea_nodes.csv"};

// Each number field of a chosen row gets all six of these; a field holding a '.' also gets the two
// in kFractionValues.
const char* const kWholeValues[] = {"2147483647", "-2147483648", "-1", "0", "2", "1000000"};
const char* const kFractionValues[] = {"1e300", "-1e300"};

struct sLines {
  std::vector<std::string> lines;  // without their '\n'
  std::vector<std::size_t> data;   // indexes of the data rows
};

// Splits on '\n' only and keeps any '\r'. A text ending in '\n' gives a final empty line, so
// "a;b\n" becomes {"a;b", ""} and WriteLines rebuilds the same bytes.
sLines ReadLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  sLines result;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    result.lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t i = 0; i < result.lines.size(); ++i) {
    const std::string& line = result.lines[i];
    // Blank, CR-only, '#' comment and '[' section lines stay in lines but are left out of data.
    if (line.empty() || line == "\r" || line[0] == '#' || line[0] == '[') continue;
    result.data.push_back(i);
  }
  return result;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // No newline follows the last line; the empty last line from ReadLines supplies the trailing
    // one.
    if (i > 0) out << '\n';
    out << lines[i];
  }
}

// "Key=Value" lines of the INI files, ';'-separated fields elsewhere.
char SeparatorOf(const std::string& file) { return file.ends_with(".ini") ? '=' : ';'; }

std::vector<std::string> SplitFields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    // A line with no separator gives one field; "a;;b" gives three, the middle one empty.
    fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return fields;
}

std::string JoinFields(const std::vector<std::string>& fields, char separator) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += separator;
    line += fields[i];
  }
  return line;
}

// A decimal number as the tables write it: "-12", "3.500000", with the row's CR.
bool IsNumberField(std::string field) {
  // Accepts an optional '-', then at least one digit, and after a '.' at least one more digit:
  // "-12" and "3.500000" pass, but "3.", "-" and "1e5" do not.
  if (!field.empty() && field.back() == '\r') field.pop_back();
  while (!field.empty() && field.back() == ' ') field.pop_back();
  while (!field.empty() && field.front() == ' ') field.erase(field.begin());
  std::size_t i = !field.empty() && field[0] == '-' ? 1 : 0;
  const std::size_t digits = i;
  while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i;
  if (i == digits) return false;
  if (i < field.size() && field[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i;
    if (i == fraction) return false;
  }
  return i == field.size();
}

// A row "1;2.5;x" gives six edits for field 0, eight for field 1 and none for x.
void AddValueCorruptions(const std::string& file, int row, const std::string& line, std::vector<sCorruption>& out) {
  const std::vector<std::string> fields = SplitFields(line, SeparatorOf(file));
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!IsNumberField(fields[k])) continue;
    auto add = [&](const char* value) {
      out.push_back({sCorruption::Kind::kValue, file, row, static_cast<int>(k), value});
    };
    for (const char* value : kWholeValues) add(value);
    if (fields[k].find('.') != std::string::npos) {
      for (const char* value : kFractionValues) add(value);
    }
  }
}

// The save's list written anew for its files as they now are.
void ListAnew(const fs::path& save) {
  // Each file in SaveFileNames is read again and listed with its size and FastDigest, so the
  // manifest matches the edited bytes.
  std::vector<cWrittenFilesRecord::sEntry> listed;
  for (const std::u16string_view name : SaveFileNames()) {
    const std::string bytes = ReadFileBytes(save / fs::path(name));
    listed.push_back({save / fs::path(name), bytes.size(), FastDigest(bytes)});
  }
  WriteSaveManifest(u"data\\save\\" + Utf8ToUtf16(kBaseSave), listed);
}

// The first file the loaded game writes back otherwise than the save held it,
// saved at the base save's time; "" when none.
std::string WrittenBackOtherwise(cGame& game, const fs::path& save) {
  // The clock is fixed to the base save's time, so the new save is stamped as the base save was.
  game.saveContext->clock = [] { return sLocalTime{2011, 3, 4, 9, 30}; };
  // A failed save returns "the save", so PlayCorrupted reports it as written back otherwise.
  if (!game.saveContext->SaveGame(u"WrittenBack", true)) return "the save";
  for (const std::u16string_view name : SaveFileNames()) {
    // The new save lands beside the base save; files are compared in SaveFileNames order, and the
    // first that differs is named.
    const fs::path again = save.parent_path() / "WrittenBack" / fs::path(name);
    if (ReadFileBytes(again) != ReadFileBytes(save / fs::path(name))) return Utf16ToUtf8(name);
  }
  return {};
}

}  // namespace

// A value edit of cities.csv row 3 field 2 to -1, for example, reads "cities.csv row 3 field 2 =
// -1".
std::string sCorruption::Describe() const {
  std::string text = file + " row " + std::to_string(row);
  switch (kind) {
    case Kind::kValue:
      return text + " field " + std::to_string(field) + " = " + value;
    case Kind::kDoubleRow:
      return text + " doubled";
    case Kind::kDropRow:
      return text + " dropped";
  }
  return text;
}

std::vector<sCorruption> ListCorruptions(const fs::path& scenario_folder) {
  std::vector<sCorruption> all;
  for (const char* file : kTables) {
    const sLines table = ReadLines(scenario_folder / file);
    if (table.data.empty()) continue;
    // Row numbers are data-row indexes; with a single data row, row 0 is both first and last and
    // is listed once.
    const int last = static_cast<int>(table.data.size()) - 1;
    // An INI file has one value per line, and each line of the constants its own meaning.
    const bool everyRow = SeparatorOf(file) == '=' || std::string_view(file) == "consts.csv";
    for (int row = 0; row <= last; ++row) {
      // Only the first and last data rows are edited, except in INI files and the constants, where
      // every row is.
      if (row == 0 || row == last || everyRow) AddValueCorruptions(file, row, table.lines[table.data[row]], all);
    }
  }
  for (const char* file : kLinkedTables) {
    const sLines table = ReadLines(scenario_folder / file);
    for (int row = 0; row < static_cast<int>(table.data.size()); ++row) {
      all.push_back({sCorruption::Kind::kDoubleRow, file, row, 0, {}});
      all.push_back({sCorruption::Kind::kDropRow, file, row, 0, {}});
    }
  }
  return all;
}

bool ApplyCorruption(const fs::path& scenario_folder, const sCorruption& corruption) {
  const fs::path file = scenario_folder / corruption.file;
  sLines table = ReadLines(file);
  // An out-of-range row, which includes any row of a table without data, returns false before the
  // file is touched.
  if (corruption.row < 0 || corruption.row >= static_cast<int>(table.data.size())) return false;
  const std::size_t index = table.data[corruption.row];
  switch (corruption.kind) {
    case sCorruption::Kind::kValue: {
      const char separator = SeparatorOf(corruption.file);
      std::vector<std::string> fields = SplitFields(table.lines[index], separator);
      if (corruption.field < 0 || corruption.field >= static_cast<int>(fields.size())) return false;
      std::string& field = fields[corruption.field];
      const bool carriageReturn = !field.empty() && field.back() == '\r';
      const bool blank = !field.empty() && field.front() == ' ';  // "Key = value"
      // The field's leading blank and trailing CR are put back around the new value, so " 40\r"
      // from "SizeX = 40\r" becomes " -1\r".
      field = (blank ? " " : "") + corruption.value + (carriageReturn ? "\r" : "");
      table.lines[index] = JoinFields(fields, separator);
      break;
    }
    case sCorruption::Kind::kDoubleRow: {
      // The copy goes to the end, where a later duplicate is met last.
      std::string copy = table.lines[index];
      if (!copy.empty() && copy.back() != '\r') copy += '\r';
      // A last line that holds text gets a CR too, so the rows end alike once the copy follows; an
      // empty last line stays empty and is skipped as blank.
      if (!table.lines.back().empty() && table.lines.back().back() != '\r') table.lines.back() += '\r';
      table.lines.push_back(copy);
      break;
    }
    case sCorruption::Kind::kDropRow:
      // Later rows move up one data index; the next ReadLines sees the table as it now is.
      table.lines.erase(table.lines.begin() + static_cast<std::ptrdiff_t>(index));
      break;
  }
  WriteLines(file, table.lines);
  return true;
}

bool MakeBaseSave(const fs::path& root, const std::string& scenario, bool thisVersion) {
  CopyBuiltScenario(root, scenario);
  std::ostringstream out;
  std::ostringstream errors;
  // Runs two impulses from seed 5 under a fixed clock; any nonzero exit fails the base save.
  if (RunAutoplay({"--root", root.string(), "--scenario", scenario, "--impulses", "2", "--seed", "5", "--save-as",
                   kBaseSave, "--clock", "2011-03-04 09:30"},
                  out, errors) != 0) {
    return false;
  }
  // A save of this version must hold its digest list.
  if (thisVersion) return fs::exists(root / "data/save" / kBaseSave / "file_digests.csv");
  // Without the list of its files' digests, as an older save: with it, every
  // change would be refused before a reader met it.
  MakeOlderSave(root / "data/save" / kBaseSave);
  return !fs::exists(root / "data/save" / kBaseSave / "file_digests.csv");
}

std::string PlayCorrupted(const fs::path& root, const std::string& scenario, const sCorruption& corruption,
                          int impulses, std::string* outcome, bool inSave, bool thisVersion) {
  std::string ignored;
  if (!outcome) outcome = &ignored;
  if (inSave) {
    if (!MakeBaseSave(root, scenario, thisVersion)) return "the base save failed";
  } else {
    CopyBuiltScenario(root, scenario);
  }
  const fs::path folder = inSave ? root / "data/save" / kBaseSave : root / "data/scenarios" / scenario;
  if (!ApplyCorruption(folder, corruption)) return "the corruption does not apply";
  // Declared first so the game, which writes its settings when freed, goes
  // while the root is still the copy's.
  const ScopedGameRoot gameRoot(root);
  GameRunScope scope;
  sGameFolderArgs args;
  args.root = root.string();
  (inSave ? args.save : args.scenario) = inSave ? kBaseSave : scenario;
  // The list is written again after the edit, so the load meets the changed value rather than a
  // list that no longer matches.
  if (inSave && thisVersion) ListAnew(folder);
  SeedRandom(1);
  // Kept so that a game the failed load created can be told apart from the one set before, and
  // handed to the scope to free.
  cGame* const before = gGame;
  try {
    scope.game.reset(LoadGameFolder(args));
  } catch (const FatalExitError&) {
    // The game the refused load had begun is freed with the scope.
    if (gGame != before) scope.game.reset(gGame);
    *outcome = "refused at load";
    // A refusal at load counts as a handled outcome: nothing is returned, and only *outcome
    // records it.
    return {};
  }
  if (inSave && thisVersion) {
    if (const std::string file = WrittenBackOtherwise(*scope.game, folder); !file.empty()) {
      return "loaded and written back otherwise: " + file;
    }
  }
  try {
    cAutoplay play(*scope.game);
    // Stops at the impulse count or when PlayImpulse returns false; the count actually run goes
    // into *outcome.
    while (play.impulsesRun() < impulses && play.PlayImpulse()) {
    }
    *outcome = "played " + std::to_string(play.impulsesRun()) + " impulses";
    if (!play.violation().empty()) return "invariant broken " + play.violation();
  } catch (const FatalExitError& error) {
    return "fatal exit " + std::to_string(error.code()) + " during play";
  }
  return {};
}

}  // namespace tr::test
