#include "support/edge_scenarios.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "ai/autoplay.h"
#include "foundation/fatal.h"
#include "foundation/text.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "world/gra.h"
#include "world/scenario_check.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

constexpr char kClock[] = "2011-03-04 09:30";

// The tables a scenario folder holds that its readers take numbers from.
const char* const kTables[] = {"land_units.csv", "air_units.csv",   "naval_units.csv", "fleets.csv",
                               "commanders.csv", "cities.csv",      "countries.csv",   "unit_names.csv",
                               "convoys.csv",    "sea_nodes.csv",   "sea_edges.csv",   "relations.csv",
                               "losses.csv",     "ai_data.csv",     "cities_diagram.csv", "flags.txt",
                               "Info.ini",       "consts.csv",      "airrecon_units.csv", "eyecandies.csv"};

constexpr char kWholeLow[] = "-2147483648";
constexpr char kWholeHigh[] = "2147483647";
// A float's ends, as "%f" writes them.
constexpr char kDecimalLow[] = "-340282346638528859811704183484516925440.000000";
constexpr char kDecimalHigh[] = "340282346638528859811704183484516925440.000000";

// The name fields: file, field, and the first data row holding names (the
// unit names' first row is its countries' numbers).
struct sNameField {
  const char* file;
  int field;
  int firstRow;
};
const sNameField kNameFields[] = {
    {"cities.csv", 0, 0},     {"land_units.csv", 1, 0}, {"air_units.csv", 1, 0}, {"naval_units.csv", 1, 0},
    {"fleets.csv", 1, 0},     {"commanders.csv", 1, 0}, {"countries.csv", 2, 0}, {"sea_nodes.csv", 1, 0},
    {"unit_names.csv", 2, 1}, {"unit_names.csv", 3, 1}, {"unit_names.csv", 4, 1}};

// The fields whose every value but a few the start refuses, naming the file
// (a country, a hex of the map, a fleet or sea node the scenario holds): the
// grouped variants keep them as they are, so the other fields of their rows
// reach play. The single-field run gives each of them its ends.
struct sLinkField {
  const char* file;
  int field;
};
const sLinkField kLinkFields[] = {
    {"land_units.csv", 2}, {"land_units.csv", 3}, {"land_units.csv", 4}, {"air_units.csv", 2},
    {"air_units.csv", 3},  {"air_units.csv", 4},  {"naval_units.csv", 2}, {"naval_units.csv", 4},
    {"fleets.csv", 0},     {"fleets.csv", 2},     {"fleets.csv", 3},      {"fleets.csv", 7},
    {"cities.csv", 1},     {"cities.csv", 2},     {"cities.csv", 3},      {"countries.csv", 0},
    {"sea_nodes.csv", 0},  {"sea_nodes.csv", 4},  {"sea_nodes.csv", 5},   {"sea_nodes.csv", 6},
    {"sea_nodes.csv", 7},  {"sea_nodes.csv", 8},  {"sea_nodes.csv", 9},   {"relations.csv", 0},  {"losses.csv", 0},      {"cities_diagram.csv", 0},
    {"cities_diagram.csv", 1}, {"cities_diagram.csv", 2}, {"cities_diagram.csv", 3},
};
// The same for the lines of the files of one value a line: the months'
// impulses (the constants' first line), the map's size and the year.
const char* const kLinkKeys[] = {"SizeX", "SizeY", "GameYear"};

bool IsLinkField(std::string_view file, int row, const std::vector<std::string>& fields, std::size_t field) {
  if (file == "consts.csv") return row == 0;
  if (file == "Info.ini") {
    for (const char* key : kLinkKeys) {
      if (fields.front().starts_with(key)) return true;
    }
    return false;
  }
  for (const sLinkField& link : kLinkFields) {
    if (file == link.file && field == static_cast<std::size_t>(link.field)) return true;
  }
  return false;
}

// The longest name the records keep: a unit's, a fleet's, a commander's.
constexpr std::size_t kLongestName = 99;

std::vector<std::vector<std::string>> DataRows(const fs::path& file) {
  const std::string text = ReadFileBytes(file);
  const char separator = file.extension() == ".ini" ? '=' : ';';
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line[0] == '[') continue;
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
      const std::size_t at = line.find(separator, from);
      fields.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 1;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

enum class eNumber { kNone, kWhole, kDecimal };

eNumber NumberKind(std::string field) {
  while (!field.empty() && field.back() == ' ') field.pop_back();
  while (!field.empty() && field.front() == ' ') field.erase(field.begin());
  std::size_t i = !field.empty() && field[0] == '-' ? 1 : 0;
  const std::size_t digits = i;
  while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i;
  if (i == digits) return eNumber::kNone;
  if (i == field.size()) return eNumber::kWhole;
  if (field[i] != '.') return eNumber::kNone;
  const std::size_t fraction = ++i;
  while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) ++i;
  return i > fraction && i == field.size() ? eNumber::kDecimal : eNumber::kNone;
}

const char* EndOf(eNumber kind, bool high) {
  if (kind == eNumber::kDecimal) return high ? kDecimalHigh : kDecimalLow;
  return high ? kWholeHigh : kWholeLow;
}

void AddNumberEnds(const std::string& file, int row, const std::vector<std::string>& fields, bool high,
                   std::vector<sCorruption>& edits, bool keepLinks) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const eNumber kind = NumberKind(fields[k]);
    if (kind == eNumber::kNone || (keepLinks && IsLinkField(file, row, fields, k))) continue;
    edits.push_back({sCorruption::Kind::kValue, file, row, static_cast<int>(k), EndOf(kind, high)});
  }
}

std::string TestName(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

// Every byte a name may hold, ';' aside, in pieces no longer than a name
// keeps. The unit names' table is saved as it stands, so its start refuses
// DEL, a control character, by name: its names hold every other byte.
std::vector<std::string> NameBytePieces(bool withDelete) {
  std::vector<std::string> pieces(1);
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == ';' || (byte == 0x7F && !withDelete)) continue;
    if (pieces.back().size() == 75) pieces.emplace_back();
    pieces.back() += static_cast<char>(byte);
  }
  return pieces;
}

}  // namespace

std::vector<sEdgeScenario> ListEdgeScenarios(const fs::path& scenarioFolder) {
  std::vector<sEdgeScenario> all;
  for (const char* file : kTables) {
    const std::vector<std::vector<std::string>> rows = DataRows(scenarioFolder / file);
    if (rows.empty()) continue;
    // An INI file has one value per line, and each line of the constants its own meaning.
    const bool everyRow = fs::path(file).extension() == ".ini" || std::string_view(file) == "consts.csv";
    for (const bool high : {false, true}) {
      sEdgeScenario variant{TestName(file) + (high ? "_High" : "_Low"), {}};
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const bool chosen = everyRow || (high ? r + 1 == rows.size() : r == 0);
        if (chosen) AddNumberEnds(file, static_cast<int>(r), rows[r], high, variant.edits, true);
      }
      if (!variant.edits.empty()) all.push_back(std::move(variant));
    }
  }
  // Names of every byte: each name table's first rows take one piece each.
  sEdgeScenario bytes{"Names_EveryByte", {}};
  sEdgeScenario longest{"Names_Longest", {}};
  for (const sNameField& name : kNameFields) {
    const std::vector<std::string> pieces = NameBytePieces(std::string_view(name.file) != "unit_names.csv");
    const std::size_t rows = DataRows(scenarioFolder / name.file).size();
    for (std::size_t i = 0; i < pieces.size() && name.firstRow + i < rows; ++i) {
      bytes.edits.push_back({sCorruption::Kind::kValue, name.file, static_cast<int>(name.firstRow + i), name.field,
                             pieces[i]});
    }
    // The longest name, of letters a save writes in one byte and in several.
    std::string text;
    while (text.size() < kLongestName) text += text.size() % 2 == 0 ? 'W' : '\xA9';
    longest.edits.push_back({sCorruption::Kind::kValue, name.file, name.firstRow, name.field, text});
  }
  all.push_back(std::move(bytes));
  all.push_back(std::move(longest));
  // The largest count a table's reader takes: every flag, each at the lowest
  // value and so at the widest a save writes it.
  std::string flags = "# flag no;flag value\r\n";
  for (int number = 0; number < kGameFlagCount; ++number) flags += std::to_string(number) + ";" + kWholeLow + ";\r\n";
  all.push_back({"Counts_EveryFlag", {}, {{"flags.txt", std::move(flags)}}});
  return all;
}

std::vector<sEdgeScenario> ListSingleFieldEdges(const fs::path& scenarioFolder) {
  std::vector<sEdgeScenario> all;
  for (const char* file : kTables) {
    const std::vector<std::vector<std::string>> rows = DataRows(scenarioFolder / file);
    const bool everyRow = fs::path(file).extension() == ".ini" || std::string_view(file) == "consts.csv";
    const bool constants = std::string_view(file) == "consts.csv";
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!everyRow && r != 0 && r + 1 != rows.size()) continue;
      // A line of the constants is one rule's numbers: taken together.
      if (constants) {
        for (const bool high : {false, true}) {
          sEdgeScenario variant{TestName(std::string(file) + "_r" + std::to_string(r) + (high ? "_High" : "_Low")), {}};
          AddNumberEnds(file, static_cast<int>(r), rows[r], high, variant.edits, false);
          if (!variant.edits.empty()) all.push_back(std::move(variant));
        }
        continue;
      }
      for (std::size_t k = 0; k < rows[r].size(); ++k) {
        const eNumber kind = NumberKind(rows[r][k]);
        if (kind == eNumber::kNone) continue;
        for (const bool high : {false, true}) {
          all.push_back({TestName(std::string(file) + "_r" + std::to_string(r) + "_f" + std::to_string(k) +
                                  (high ? "_High" : "_Low")),
                         {{sCorruption::Kind::kValue, file, static_cast<int>(r), static_cast<int>(k),
                           EndOf(kind, high)}}});
        }
      }
    }
  }
  return all;
}

std::string sEdgeOutcome::Describe() const {
  if (!faults.empty()) {
    std::string text = "FAULT:";
    for (const std::string& fault : faults) text += " [" + fault + "]";
    return text;
  }
  if (refused) return "refused at start: " + refusal;
  return "plays+loads back (" + std::to_string(saves) + " saves)";
}

namespace {

// The first line of the log that refuses or warns of an error, naming a
// file when one does.
std::string FirstError(const LogCapture& log) {
  for (const std::u16string& line : log.lines()) {
    const bool error = line.find(u"ERROR") != std::u16string::npos || line.find(u"rror") != std::u16string::npos;
    const bool file = line.find(u".csv") != std::u16string::npos || line.find(u".ini") != std::u16string::npos ||
                      line.find(u".txt") != std::u16string::npos;
    if (error && file) return Utf16ToUtf8(line);
  }
  for (const std::u16string& line : log.lines()) {
    if (line.find(u"ERROR") != std::u16string::npos || line.find(u"rror") != std::u16string::npos ||
        line.starts_with(u"CRICITAL")) {
      return Utf16ToUtf8(line);
    }
  }
  // Some refusals keep their older words: the last line logged.
  const std::vector<std::u16string> lines = log.lines();
  return lines.empty() ? std::string("(nothing logged)") : "(last line) " + Utf16ToUtf8(lines.back());
}

// The checker on a save, saving it again as `saveAs`: its exit code, or that
// of the fatal end of the load.
int CheckSave(const fs::path& root, const std::string& save, const std::string& saveAs) {
  std::vector<std::string> args{"--root", root.string(), "--save", save, "--save-as", saveAs, "--clock", kClock};
  std::ostringstream out;
  std::ostringstream errors;
  try {
    return RunScenarioCheck(args, out, errors);
  } catch (const FatalExitError& error) {
    delete gGame;
    gGame = nullptr;
    return error.code();
  }
}

}  // namespace

sEdgeOutcome PlayEdgeScenario(const fs::path& root, const std::string& scenario, const sEdgeScenario& variant,
                              int impulses, int seed) {
  sEdgeOutcome outcome;
  CopyBuiltScenario(root, scenario);
  const fs::path folder = root / "data/scenarios" / scenario;
  for (const auto& [file, bytes] : variant.files) {
    std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << bytes;
  }
  for (const sCorruption& edit : variant.edits) {
    if (!ApplyCorruption(folder, edit)) outcome.faults.push_back("edit does not apply: " + edit.Describe());
  }
  if (!outcome.faults.empty()) return outcome;

  {
    LogCapture log;
    std::ostringstream out;
    std::ostringstream errors;
    const std::vector<std::string> args{"--root",    root.string(), "--scenario", scenario,
                                        "--impulses", std::to_string(impulses), "--seed", std::to_string(seed),
                                        "--save-each-turn-as", "turn", "--save-as", "last", "--clock", kClock};
    int code = 0;
    try {
      code = RunAutoplay(args, out, errors);
    } catch (const FatalExitError& error) {
      delete gGame;
      gGame = nullptr;
      code = -error.code();
    }
    const fs::path saves = root / "data/save";
    const bool saved = fs::exists(saves) && !fs::is_empty(saves);
    if (code < 0 && !saved) {
      outcome.refused = true;
      outcome.refusal = FirstError(log);
      return outcome;
    }
    if (code != 0) {
      outcome.faults.push_back("play ended with " + std::to_string(code) + ": " + FirstError(log) + " " +
                               errors.str());
    }
  }

  std::vector<std::string> names;
  for (int turn = 1; fs::exists(root / "data/save" / ("turn-" + std::to_string(turn))); ++turn) {
    names.push_back("turn-" + std::to_string(turn));
  }
  if (fs::exists(root / "data/save/last")) names.push_back("last");
  for (const std::string& name : names) {
    LogCapture log;
    const int code = CheckSave(root, name, "back");
    if (code != 0) {
      outcome.faults.push_back(name + " does not load back (" + std::to_string(code) + "): " + FirstError(log));
      break;
    }
    const auto before = ReadFolderBytes(root / "data/save" / name);
    const auto after = ReadFolderBytes(root / "data/save/back");
    std::string changed;
    for (const auto& [file, bytes] : before) {
      const auto again = after.find(file);
      if (again == after.end() || again->second != bytes) changed += " " + file;
    }
    for (const auto& [file, bytes] : after) {
      if (!before.contains(file)) changed += " +" + file;
    }
    fs::remove_all(root / "data/save/back");
    if (!changed.empty()) {
      outcome.faults.push_back(name + " is written back changed:" + changed);
      break;
    }
    ++outcome.saves;
  }
  if (names.empty() && outcome.faults.empty()) outcome.faults.push_back("no save was written");
  return outcome;
}

}  // namespace tr::test
