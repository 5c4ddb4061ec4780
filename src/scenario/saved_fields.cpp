#include "scenario/saved_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/file_read.h"
#include "foundation/format.h"
#include "foundation/ini_file.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "foundation/text_file.h"
#include "foundation/version.h"
#include "ai/ai_memory_file.h"
#include "events/auto_events.h"
#include "scenario/ai_data_file.h"
#include "scenario/air_recon_file.h"
#include "scenario/air_units_file.h"
#include "scenario/airship_attacks_file.h"
#include "scenario/city_info_files.h"
#include "scenario/cities_file.h"
#include "scenario/commanders_file.h"
#include "scenario/countries_file.h"
#include "scenario/flags_file.h"
#include "scenario/fleets_file.h"
#include "scenario/land_units_file.h"
#include "scenario/naval_units_file.h"
#include "scenario/save_manifest.h"
#include "scenario/scenario_paths.h"
#include "scenario/table_reader.h"
#include "scenario/topography_file.h"
#include "scenario/unit_names_file.h"
#include "scenario/unit_state_file.h"
#include "turn/convoy.h"
#include "turn/sea_graph.h"
#include "world/relations.h"

namespace tr {
namespace {

// The most of a field a refusal quotes.
constexpr std::size_t kShownFieldBytes = 40;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapitalHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }

// The control characters, which the writers turn into blanks. Every byte from
// 0x80 up is kept as a scenario's file gives it: those Windows-1252 leaves
// unassigned are letters of other code pages (0x8D, 0x8F and 0x9D are the
// Windows-1250 T with caron, Z with acute and t with caron of "Pie\x9A\x9Dany"
// or "\x8Fr\xF3d\xB3a"), which the game reads and saves unchanged.
bool IsUnwrittenByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::u16string Number(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return Utf8ToUtf16(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// What the game writes in the field, as the refusal says it.
std::u16string Written(const sSavedField& field) {
  switch (field.kind) {
    case eSavedKind::kWhole:
      if (field.low <= -kAnyWhole) return u"a whole number";
      return Format(u"a whole number from %s to %s", Number(field.low), Number(field.high));
    case eSavedKind::kDecimal:
      if (field.low <= -kAnyDecimal) return u"a decimal number";
      return Format(u"a decimal number from %s to %s", Number(field.low), Number(field.high));
    case eSavedKind::kText:
      return Format(u"a text of 1 to %s letters, none of them a control character", Number(field.high));
    case eSavedKind::kHex:
      return Format(u"a hexadecimal number in capitals from 0 to %X",
                    static_cast<unsigned>(static_cast<std::uint32_t>(field.high)));
  }
  return {};
}

// Whether the text is a value the game writes in the field; a text (a UTF-16
// table's as UTF-8) may hold any letter but a control character.
bool FieldHolds(const sSavedField& field, std::string_view text) {
  switch (field.kind) {
    case eSavedKind::kWhole: {
      const std::optional<std::int32_t> value = StrictWhole(text);
      return value && *value >= field.low && *value <= field.high;
    }
    case eSavedKind::kDecimal: {
      const std::optional<double> value = StrictDecimal(text, field.decimal ? field.decimal : SavedFloatText);
      return value && *value >= field.low && *value <= field.high;
    }
    case eSavedKind::kText:
      if (text.size() < field.low || text.size() > field.high) return false;
      for (const char c : text) {
        if (IsUnwrittenByte(static_cast<unsigned char>(c))) return false;
      }
      return true;
    case eSavedKind::kHex: {
      const std::optional<std::uint32_t> value = StrictHex(text);
      return value && *value >= field.low && *value <= field.high;
    }
  }
  return false;
}

void CheckField(const sSavedField& field, std::string_view text, std::size_t index, std::u16string_view path,
                int line, tRefuseTable refuse) {
  if (FieldHolds(field, text)) return;
  const int number = static_cast<int>(index) + 1;
  if (text.empty()) {
    return refuse(path, line, Format(u"has field %i (%s) empty, where the game writes %s", number, field.name,
                                     Written(field)));
  }
  refuse(path, line, Format(u"has \"%s\" in field %i (%s), where the game writes %s",
                            ShownBytes(text, kShownFieldBytes), number, field.name, Written(field)));
}

// The lines read so far of each kind, by the text of their key.
class cKeysSeen {
 public:
  void Check(const sSavedLine& kind, const std::vector<std::string_view>& fields, std::string_view section,
             std::u16string_view path, int line, tRefuseTable refuse) {
    if (kind.unique.empty()) return;
    std::string key(section);
    for (const std::size_t i : kind.unique) {
      if (i >= fields.size()) return;  // a line cut short is its reader's to refuse
      key.append(fields[i]);
      key += ';';
    }
    const auto [first, added] = seen_[&kind].emplace(std::move(key), line);
    if (added) return;
    // Worded only for a refusal: every line of a large table passes here.
    std::u16string names;
    for (const std::size_t i : kind.unique) {
      if (!names.empty()) names += u", ";
      names += Format(u"field %i (%s) %s", static_cast<int>(i) + 1, kind.fields[i].name,
                      ShownBytes(fields[i], kShownFieldBytes));
    }
    refuse(path, line, Format(u"repeats the line with %s, first at line %i, where the game writes one line for each",
                              names, first->second));
  }

 private:
  std::unordered_map<const sSavedLine*, std::unordered_map<std::string, int>> seen_;
};

const sSavedLine* KindOf(const sSavedTable& table, std::string_view first) {
  for (const sSavedLine& kind : table.lines) {
    if (kind.key == "*" || kind.key == first) return &kind;
  }
  return nullptr;
}

}  // namespace

std::optional<std::int32_t> StrictWhole(std::string_view text) {
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::string_view number = text.substr(digits);
  if (number.empty() || number.size() > 10) return std::nullopt;
  // "%i" writes no leading zero and no "-0".
  if (number[0] == '0' && (number.size() > 1 || digits == 1)) return std::nullopt;
  // Ten digits at most: the value is read as it is looked at, in 64 bits, as
  // every field of a save passes here.
  std::int64_t value = 0;
  for (const char c : number) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (digits == 1) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<std::uint32_t> StrictHex(std::string_view text) {
  if (text.empty() || text.size() > 8 || (text[0] == '0' && text.size() > 1)) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (!IsCapitalHexDigit(c)) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(IsDigit(c) ? c - '0' : c - 'A' + 10);
  }
  return value;
}

std::string SavedFloatText(double read) { return SavedDecimalText(ClampToFloat(read)); }
std::string SavedDoubleText(double read) { return SavedDecimalText(read); }

std::optional<double> StrictDecimal(std::string_view text, tSavedDecimalText written) {
  // The readers take the number at the start of the text; the game writes
  // each value one way, so any other text would be written back changed.
  const std::optional<double> value = LeadingDecimal(text);
  if (!value || written(*value) != text) return std::nullopt;
  return value;
}

void CheckSavedTableText(const sSavedTable& table, std::string_view bytes, std::u16string_view path,
                         tRefuseTable refuse) {
  // A UTF-16 table's letters, as UTF-8; the byte-order mark an editor puts
  // in front is no part of its header, as its reader reads it.
  const std::string letters = table.utf16 ? Utf16ToUtf8(Utf16LeToUtf16(bytes)) : std::string();
  std::string_view text = table.utf16 ? std::string_view(letters) : bytes;
  if (table.utf16 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  cKeysSeen keys;
  std::string section;
  bool inPreamble = table.preamble != nullptr;
  std::vector<std::string_view> fields;
  for (const sTextLine& line : TextLinesWithFields(text)) {
    if (line.text.empty() || line.text[0] == '#') continue;
    // A line of separators only holds no value, as every reader reads it.
    if (line.text.find_first_not_of(';') == std::string_view::npos) continue;
    SplitTokens(line.text, true, fields);
    const sSavedLine* kind = KindOf(table, fields[0]);
    if (inPreamble && kind != &table.lines.front()) kind = table.preamble;
    inPreamble = inPreamble && kind == table.preamble;
    if (kind == nullptr) return refuse(path, line.number, u"has a line that is not the game's");
    const std::size_t declared = kind->fields.size();
    // Separators past the line's values hold none, as its reader passes over
    // them; a declared field left empty stays, for its kind to judge.
    while (!kind->countsEmpty && fields.size() > declared && fields.back().empty()) fields.pop_back();
    // A line cut short is its reader's to refuse, saying so.
    if (fields.size() + (kind->repeatLast ? 1 : 0) < declared) continue;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i >= declared && !kind->repeatLast) break;
      CheckField(kind->fields[i < declared ? i : declared - 1], fields[i], i, path, line.number, refuse);
    }
    // A value past the fields of its kind: its reader would pass over it, and
    // the line be written back without it.
    for (std::size_t i = declared; !kind->repeatLast && i < fields.size(); ++i) {
      if (fields[i].empty()) continue;
      return refuse(path, line.number,
                    Format(u"has \"%s\" in field %i, past the %i fields the game writes in such a line",
                           ShownBytes(fields[i], kShownFieldBytes), static_cast<int>(i) + 1,
                           static_cast<int>(declared)));
    }
    const bool opens = !table.section.empty() && kind->key == table.section;
    keys.Check(*kind, fields, opens ? std::string_view() : section, path, line.number, refuse);
    if (opens) section = std::string(line.text) + '\n';
  }
}

std::size_t WidestWritten(const sSavedField& field) {
  const auto wholeWidth = [](double value) { return std::to_string(static_cast<long long>(value)).size(); };
  switch (field.kind) {
    case eSavedKind::kWhole: return std::max(wholeWidth(field.low), wholeWidth(field.high));
    case eSavedKind::kHex: {
      std::size_t digits = 1;
      for (auto value = static_cast<std::uint32_t>(field.high); value >= 16; value /= 16) ++digits;
      return digits;
    }
    case eSavedKind::kDecimal: {
      const double most = std::max(std::fabs(field.low), std::fabs(field.high));
      const std::size_t wholeDigits = most < 10 ? 1 : static_cast<std::size_t>(std::log10(most)) + 1;
      const std::size_t sign = field.low < 0 ? 1 : 0;
      if (field.finest > 0 && field.decimal == SavedFloatText) {
        // "%f" writes the whole part and six decimals; a float those do not
        // give back is written as its shortest text that does, 9 digits at
        // most, after the zeros a value below 1 begins with.
        const std::size_t large = std::max<std::size_t>(wholeDigits + 1 + 6, 1 + 1 + 8);
        const std::size_t zeros =
            field.finest < 1 ? static_cast<std::size_t>(std::ceil(-std::log10(field.finest))) - 1 : 0;
        return sign + std::max<std::size_t>(large, field.finest < 1 ? 2 + zeros + 9 : 0);
      }
      // Any value: at most 20 decimals after the whole part, or, below 1, the
      // 44 zeros before the smallest float's digit and a float's 9 digits.
      return sign + std::max<std::size_t>(wholeDigits + 1 + 20, 2 + 44 + 9);
    }
    case eSavedKind::kText: return 0;
  }
  return 0;
}

sSavedRoom WidestSavedTable(const sSavedTable& table, std::string_view bytes) {
  // As CheckSavedTableText walks it: a UTF-16 table as its letters, each
  // counted as the two bytes it is written in.
  const std::string letters = table.utf16 ? Utf16ToUtf8(Utf16LeToUtf16(bytes)) : std::string();
  std::string_view text = table.utf16 ? std::string_view(letters) : bytes;
  if (table.utf16 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::uint64_t unit = table.utf16 ? 2 : 1;
  const auto written = [&](std::string_view field) -> std::uint64_t {
    return table.utf16 ? Utf8ToUtf16(field).size() * unit : field.size();
  };
  sSavedRoom room;
  room.bytes = bytes.size();
  std::unordered_map<const sSavedField*, std::uint64_t> byField;
  bool inPreamble = table.preamble != nullptr;
  for (const sTextLine& line : TextLinesWithFields(text)) {
    if (line.text.empty() || line.text[0] == '#') continue;
    if (line.text.find_first_not_of(';') == std::string_view::npos) continue;
    const std::vector<std::string_view> fields = SplitTokens(line.text, true);
    const sSavedLine* kind = KindOf(table, fields[0]);
    if (inPreamble && kind != &table.lines.front()) kind = table.preamble;
    inPreamble = inPreamble && kind == table.preamble;
    if (kind == nullptr) continue;
    ++room.lines;
    room.lineBytes += written(line.text) + table.lineEndUnits * unit;
    const std::size_t declared = kind->fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i >= declared && !kind->repeatLast) break;
      const sSavedField& field = kind->fields[i < declared ? i : declared - 1];
      const std::uint64_t now = written(fields[i]);
      // A field left empty stays so: its writer gives it nothing.
      const std::uint64_t widest = fields[i].empty() ? 0 : WidestWritten(field) * unit;
      if (widest <= now) continue;
      room.bytes += widest - now;
      room.lineBytes += widest - now;
      byField[&field] += widest - now;
    }
  }
  for (const auto& [field, taken] : byField) {
    if (taken <= room.largestFieldBytes) continue;
    room.largestField = field->name;
    room.largestFieldBytes = taken;
  }
  return room;
}

std::u16string ShownBytes(std::string_view text, std::size_t most) {
  std::u16string shown;
  for (std::size_t i = 0; i < text.size() && i < most; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F) {
      shown += Format(u"\\x%02X", static_cast<int>(c));
    } else {
      shown += static_cast<char16_t>(c);
    }
  }
  if (text.size() > most) shown += u"...";
  return shown;
}

std::u16string_view SavedFieldName(const sSavedTable& table, std::string_view first, std::size_t index) {
  const sSavedLine* kind = KindOf(table, first);
  if (kind == nullptr || kind->fields.empty()) return {};
  if (index < kind->fields.size()) return kind->fields[index].name;
  return kind->repeatLast ? kind->fields.back().name : std::u16string_view();
}

std::span<const sSavedTable* const> SavedTables() {
  // The files other parts of the load read and check themselves (Info.ini,
  // reports.dat, map.qel) join the list by a declaration beside their writers.
  static const std::array<const sSavedTable*, 22> kTables{
      &kFlagsFields,      &kCitiesFields,         &kCommandersFields,       &kLandUnitsFields,
      &kAirUnitsFields,   &kFleetsFields,         &kNavalUnitsFields,       &kUnitNamesFields,
      &kAirReconFields,   &kUnitStateFields,      &kAiDataFields,           &kRelationsFields,
      &kLossesFields,     &kConvoysFields,        &kAiMemoryFields,         &kAutoEventsFields,
      &kSeaNodesFields,   &kTopographyFields,     &kCountriesFields,        &kAirshipAttacksFields,
      &kCitiesSupplyInfoFields, &kCitiesConvoyInfoFields,
  };
  return kTables;
}

bool IsSaveOfThisVersion(std::u16string_view folderTemplate) {
  const std::u16string info = FolderFilePath(folderTemplate, u"Info.ini");
  if (!IsReadableRegularFile(ResolveGamePath(info))) return false;
  cIniFile ini;
  return ini.Load(info) && ini.HasKey(kSaveManifestMark) &&
         !IsOlderThanProgram(ParseLeadingFloat(ini.GetString("Save/GameVersion", u"1.0")));
}

void CheckSavedTables(std::u16string_view folderTemplate) {
  for (const sSavedTable* table : SavedTables()) {
    const std::u16string path = FolderFilePath(folderTemplate, table->file);
    const std::filesystem::path file = ResolveGamePath(path);
    // A file missing or unreadable is its reader's to tell.
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) continue;
    // Its fields as its reader reads them: an 8-bit table behind a UTF-8
    // byte-order mark as its letters.
    if (table->utf16 || ByteOrderMarkLength(*bytes) == 0) {
      CheckSavedTableText(*table, *bytes, path);
    } else {
      std::string letters = *bytes;
      DecodeMarkedText(letters, Utf8ToUtf16(file.string()));
      CheckSavedTableText(*table, letters, path);
    }
  }
}

}  // namespace tr
