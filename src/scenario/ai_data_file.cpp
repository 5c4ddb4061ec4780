/*
 * Reads ai_data.csv into each country's sCountryAiSettings, and writes a block per country back
 * into a saved game's folder. LoadAIData splits each line into a key and its values. A Country
 * line picks the country whose settings the following lines fill, and LineParser stores each value
 * by its place k, counting from 1. When the file comes from a saved game (loadedGame == 1), the
 * load is stricter: it checks each value's form, the count of values per key and that every
 * country has a block. CountryBlock writes the same keys so that this reader gives the settings
 * back, and kAiDataLines describes those saved lines field by field.
 */
#include "scenario/ai_data_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/console_log.h"
#include "foundation/fatal.h"
#include "foundation/format.h"
#include "foundation/log_bound.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "scenario/countries_file.h"
#include "scenario/saved_fields.h"
#include "scenario/scenario_paths.h"
#include "scenario/table_reader.h"
#include "scenario/table_writer.h"
#include "world/file_io.h"
#include "world/gra.h"
#include "world/hex.h"

namespace tr {
namespace {

// One enumerator per key name of kKeys; LineParser::Value and SavedCountOf switch on it.
enum class Key {
  kCountry, kMakesSeaInvasions, kMaxNumberOfFrontsForSeaInvasion, kCurrentSeaInvasionTarget,
  kObligatorySeaInvasionTargets, kCurrentTargets, kDoNotAttackCities, kExtraCitiesToGarrison,
  kSeaZonesToPatrol, kPurchaseQueue, kFortLevelToHoldAtAllCost, kDesiredLandForcesStructure,
  kDesiredTechLevels, kDesiredStrategicMovementPoints, kNewUnitPurchasePreferences, kNewUnitPurchaseData,
  kMultipleSideAttackPreferences, kOneSideAttackPreferences, kAllianceEntryPolicy, kCountriesToPress,
  kTransportsUnitsToFrontsBySea, kMinRatioToPatchFront, kMaxUnitCountOnFront, kMaxCoveringUnitDistance,
  kMaxSafeMoveCost, kShoreBombardmentSingleUse, kCarrierTargetsPriorities,
};

struct KeyName {
  std::string_view name;
  Key key;
};

// Key names as they appear in the first field of a line; the match in FindKey is exact, so case
// and spelling must agree.
constexpr KeyName kKeys[] = {
    {"Country", Key::kCountry},
    {"MakesSeaInvasions", Key::kMakesSeaInvasions},
    {"MaxNumberOfFrontsForSeaInvasion", Key::kMaxNumberOfFrontsForSeaInvasion},
    {"CurrentSeaInvasionTarget", Key::kCurrentSeaInvasionTarget},
    {"ObligatorySeaInvasionTargets", Key::kObligatorySeaInvasionTargets},
    {"CurrentTargets", Key::kCurrentTargets},
    {"DoNotAttackCities", Key::kDoNotAttackCities},
    {"ExtraCitiesToGarrison", Key::kExtraCitiesToGarrison},
    {"SeaZonesToPatrol", Key::kSeaZonesToPatrol},
    {"PurchaseQueue", Key::kPurchaseQueue},
    {"FortLevelToHoldAtAllCost", Key::kFortLevelToHoldAtAllCost},
    {"DesiredLandForcesStructure", Key::kDesiredLandForcesStructure},
    {"DesiredTechLevels", Key::kDesiredTechLevels},
    {"DesiredStrategicMovementPoints", Key::kDesiredStrategicMovementPoints},
    {"NewUnitPurchasePreferences", Key::kNewUnitPurchasePreferences},
    {"NewUnitPurchaseData", Key::kNewUnitPurchaseData},
    {"MultipleSideAttackPreferences", Key::kMultipleSideAttackPreferences},
    {"OneSideAttackPreferences", Key::kOneSideAttackPreferences},
    {"AllianceEntryPolicy", Key::kAllianceEntryPolicy},
    {"CountriesToPress", Key::kCountriesToPress},
    {"TransportsUnitsToFrontsBySea", Key::kTransportsUnitsToFrontsBySea},
    {"MinRatioToPatchFront", Key::kMinRatioToPatchFront},
    {"MaxUnitCountOnFront", Key::kMaxUnitCountOnFront},
    {"MaxCoveringUnitDistance", Key::kMaxCoveringUnitDistance},
    {"MaxSafeMoveCost", Key::kMaxSafeMoveCost},
    {"ShoreBombardmentSingleUse", Key::kShoreBombardmentSingleUse},
    {"CarrierTargetsPriorities", Key::kCarrierTargetsPriorities},
};

// Linear search over kKeys; an unknown name gives nullopt, which LoadAIData treats as fatal.
std::optional<Key> FindKey(std::string_view name) {
  for (const KeyName& k : kKeys) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

// k counts from 1, so value k goes to index (k - 1) % N and extra values wrap over the first ones.
// For example, with N = 5 and seven values, the sixth overwrites index 0 and the seventh index 1.
template <std::size_t N>
void StoreCyclic(std::array<std::int32_t, N>& values, int k, std::int32_t value) {
  values[static_cast<std::size_t>(k - 1) % N] = value;
}

// The values of one keyed line, given to the settings of the current country.
class LineParser {
 public:
  // A parser is built anew for each line, so pending_ starts zeroed and a pair or triple never
  // spans two lines.
  LineParser(cGame& game, std::u16string_view path, int line_number)
      : game_(game), path_(path), line_(line_number) {}

  // Stores value k (from 1) of a line with the given key into ai; scalar keys take every value in
  // turn, so the last one stays.
  void Value(Key key, sCountryAiSettings& ai, int k, std::string_view token) {
    // Both readings are taken from every token and the key picks one: v for whole numbers and
    // switches, f for ratios, prices and shares.
    const std::int32_t v = ParseLeadingInt(token);
    const float f = ParseLeadingFloat(token);
    switch (key) {
      // Country lines are handled by LoadAIData before any parser is made.
      case Key::kCountry: break;
      case Key::kMakesSeaInvasions: ai.MakesSeaInvasions = v != 0; break;
      case Key::kMaxNumberOfFrontsForSeaInvasion: ai.MaxNumberOfFrontsForSeaInvasion = v; break;
      case Key::kCurrentSeaInvasionTarget: ai.CurrentSeaInvasionTarget = v; break;
      case Key::kFortLevelToHoldAtAllCost: ai.FortLevelToHoldAtAllCost = v; break;
      case Key::kDesiredStrategicMovementPoints: ai.DesiredStrategicMovementPoints = v; break;
      case Key::kAllianceEntryPolicy: ai.AllianceEntryPolicy = v; break;
      case Key::kTransportsUnitsToFrontsBySea: ai.TransportsUnitsToFrontsBySea = v != 0; break;
      case Key::kMinRatioToPatchFront: ai.MinRatioToPatchFront = f; break;
      case Key::kMaxUnitCountOnFront: ai.MaxUnitCountOnFront = v; break;
      case Key::kMaxCoveringUnitDistance:
        // A distance the searches add to hex coordinates; an absurd one keeps what was there.
        if (v >= 0 && v <= kMaxPoints) {
          ai.MaxCoveringUnitDistance = v;
        } else {
          LogValueOutOfRange(u"MaxCoveringUnitDistance", v, path_, line_);
        }
        break;
      case Key::kMaxSafeMoveCost: ai.MaxSafeMoveCost = v; break;
      // Fixed-size arrays: see StoreCyclic for values beyond the array's length.
      case Key::kDesiredLandForcesStructure: StoreCyclic(ai.DesiredLandForcesStructure, k, v); break;
      case Key::kDesiredTechLevels: StoreCyclic(ai.DesiredTechLevels, k, v); break;
      case Key::kNewUnitPurchasePreferences: StoreCyclic(ai.NewUnitPurchasePreferences, k, v); break;
      case Key::kMultipleSideAttackPreferences: StoreCyclic(ai.MultipleSideAttackPreferences, k, v); break;
      case Key::kOneSideAttackPreferences: StoreCyclic(ai.OneSideAttackPreferences, k, v); break;
      // Unlike the arrays, purchase data does not wrap: values past the sixth are ignored.
      case Key::kNewUnitPurchaseData: StorePurchaseData(ai.NewUnitPurchaseData, k, v, f); break;
      case Key::kShoreBombardmentSingleUse:
        // Read as a percentage and kept as a share, e.g. 25 becomes 0.25; only the first two
        // values count.
        if (k <= 2) ai.ShoreBombardmentSingleUse[static_cast<std::size_t>(k - 1)] = f * 0.01f;
        break;
      case Key::kCarrierTargetsPriorities:
        // Values past the ninth are dropped rather than wrapped.
        if (k <= 9) ai.CarrierTargetsPriorities[static_cast<std::size_t>(k - 1)] = v;
        break;
      case Key::kCountriesToPress:
        // A country number outside 1..CountryCount is logged and skipped; repeated numbers are
        // appended again.
        if (v >= 1 && v <= game_.CountryCount()) {
          ai.CountriesToPress.push_back(v);
        } else {
          LogValueOutOfRange(u"CountriesToPress", v, path_, line_);
        }
        break;
      // Any whole number is queued, in file order, after what the list already holds.
      case Key::kPurchaseQueue: ai.PurchaseQueue.push_back(v); break;
      case Key::kCurrentTargets:
        // Triples x, y, value: the first two places are held in pending_ and the target is
        // appended at every third value. For example, "CurrentTargets;4;7;50;8" adds (4,7,50), and
        // the lone 8 is lost with the parser at the line's end.
        pending_[static_cast<std::size_t>((k - 1) % 3)] = v;
        if (k % 3 == 0) ai.CurrentTargets.push_back({pending_[0], pending_[1], pending_[2]});
        break;
      case Key::kSeaZonesToPatrol:
        // Pairs zone, value; the zone is checked before the pair is appended at each second value.
        pending_[static_cast<std::size_t>((k - 1) % 2)] = v;
        if (k % 2 == 0) {
          CheckPatrolZone(pending_[0], k);
          ai.SeaZonesToPatrol.push_back({pending_[0], pending_[1]});
        }
        break;
      case Key::kObligatorySeaInvasionTargets:
      case Key::kDoNotAttackCities:
      case Key::kExtraCitiesToGarrison:
        // Pairs x, y naming a city; AddCity checks and files the pair under its key once both are
        // read.
        pending_[static_cast<std::size_t>((k - 1) % 2)] = v;
        if (k % 2 == 0) AddCity(key, ai, pending_[0], pending_[1]);
        break;
    }
  }

 private:
  // Odd places are unit types read as whole numbers, even places are prices read as decimals; the
  // order matches kPurchaseDataLine.
  static void StorePurchaseData(sNewUnitPurchaseData& d, int k, std::int32_t v, float f) {
    switch (k) {
      case 1: d.landType = v; break;
      case 2: d.landPrice = f; break;
      case 3: d.airType = v; break;
      case 4: d.airPrice = f; break;
      case 5: d.navalType = v; break;
      case 6: d.navalPrice = f; break;
      default: break;
    }
  }

  // A fleet sent to patrol a zone takes it for its destination, which its
  // save's load takes only as a sea node of the scenario, or -1 or 0 for
  // none: a scenario naming another zone is refused at its start, not every
  // save of its game at its load. Without sea nodes no fleet exists to be
  // sent. k: the place of the zone's value.
  void CheckPatrolZone(std::int32_t zone, int k) const {
    const int nodes = game_.seaGraph.NodeCount();
    // Values from -1 to the node count pass. For example, with 40 nodes, 41 or -2 ends the game. A
    // loaded save is not checked here.
    if (game_.loadedGame == 1 || nodes == 0 || (zone >= -1 && zone <= nodes)) return;
    LogFormat(u"ERROR: %s at line %i (counting from 1) has the sea zone %i in field %i (SeaZonesToPatrol), where the "
              u"scenario's sea nodes are 1 to %i (-1 and 0: none); a fleet sent to patrol it could not be saved, so "
              u"the scenario is not started",
              path_, line_, zone, k, nodes);
    ExitDestroyingGame(1);
  }

  // Every coordinate pair must name a city on the map; a missing map or an outside hex counts as
  // no city, and both end the program.
  void AddCity(Key key, sCountryAiSettings& ai, int x, int y) {
    const cMap* map = game_.map.get();
    // IsInside is checked before GetHex so that no hex outside the map is fetched.
    const cCity* city = map && map->IsInside(x, y) ? map->GetHex(x, y)->city : nullptr;
    if (!city) {
      LogFormat(u"ERROR (ai_data.csv, line %i): There is no city at coords (%i,%i)", line_, x, y);
      FatalExit(1);
    }
    // Only sea invasion targets must be a port (either port type); the other two lists take any
    // city.
    if (key == Key::kObligatorySeaInvasionTargets) {
      if (city->type != kCitySupplyPort && city->type != kCityPort) {
        LogFormat(u"ERROR(ai_data.csv, line %i): City at coords (%i, %i) is not a port", line_, x, y);
        FatalExit(1);
      }
      ai.ObligatorySeaInvasionTargets.push_back({x, y});
    } else if (key == Key::kDoNotAttackCities) {
      ai.DoNotAttackCities.push_back({x, y});
    } else {
      ai.ExtraCitiesToGarrison.push_back({x, y});
    }
  }

  // The game whose map, sea graph and country count the checks use.
  cGame& game_;
  // A view of the caller's path string, which must outlive the parser; LoadAIData's path does.
  std::u16string_view path_;
  int line_;
  // The values of a pair or triple read so far on this line.
  std::array<std::int32_t, 3> pending_{};
};

// Value k (from 1) of a key in a saved file, as the game writes it: the
// shares, ratio and prices as decimals, the two switches as 0 or 1, every
// other value a whole number. Anything else would read as another value.
void CheckSavedValue(Key key, int k, std::string_view token, std::u16string_view path, int line) {
  // The field number used in messages counts the key as field 1, so the first value (k = 1) is
  // field 2.
  const int field = k + 1;
  // The prices of purchase data sit at the even places 2, 4 and 6, as in StorePurchaseData.
  const bool decimal = key == Key::kMinRatioToPatchFront || key == Key::kShoreBombardmentSingleUse ||
                       (key == Key::kNewUnitPurchaseData && k % 2 == 0);
  if (decimal) {
    SavedDecimalIn(token, field, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max(),
                   u"a decimal number within the range of its value", path, line);
  } else if (key == Key::kMakesSeaInvasions || key == Key::kTransportsUnitsToFrontsBySea) {
    // The two switches are stored as v != 0, so a saved file must hold exactly 0 or 1.
    SavedWholeIn(token, field, 0, 1, u"0 or 1", path, line);
  } else {
    // Every other value only has to be a whole number within 32 bits.
    SavedWholeIn(token, field, INT32_MIN, INT32_MAX, {}, path, line);
  }
}

// The values the game writes after a key: `count` of them, or a list of
// entries of `count` values each.
struct sSavedCount {
  // The values per entry when list is true, else the exact number of values.
  std::size_t count;
  bool list;
};

// The count of values an array of the settings holds, written whole.
template <typename Array>
constexpr sSavedCount kWhole{std::tuple_size_v<Array>, false};

// The value counts CountryBlock writes for each key, which CheckSavedCount compares a saved line
// with.
sSavedCount SavedCountOf(Key key) {
  using Ai = sCountryAiSettings;
  switch (key) {
    case Key::kObligatorySeaInvasionTargets:
    case Key::kDoNotAttackCities:
    case Key::kExtraCitiesToGarrison:
    // City lists and patrol zones are pairs; targets below are triples.
    case Key::kSeaZonesToPatrol: return {2, true};
    case Key::kCurrentTargets: return {3, true};
    case Key::kPurchaseQueue:
    case Key::kCountriesToPress: return {1, true};
    case Key::kDesiredLandForcesStructure: return kWhole<decltype(Ai::DesiredLandForcesStructure)>;
    case Key::kDesiredTechLevels: return kWhole<decltype(Ai::DesiredTechLevels)>;
    case Key::kNewUnitPurchasePreferences: return kWhole<decltype(Ai::NewUnitPurchasePreferences)>;
    case Key::kMultipleSideAttackPreferences: return kWhole<decltype(Ai::MultipleSideAttackPreferences)>;
    case Key::kOneSideAttackPreferences: return kWhole<decltype(Ai::OneSideAttackPreferences)>;
    case Key::kNewUnitPurchaseData: return {6, false};
    case Key::kShoreBombardmentSingleUse: return kWhole<decltype(Ai::ShoreBombardmentSingleUse)>;
    case Key::kCarrierTargetsPriorities: return kWhole<decltype(Ai::CarrierTargetsPriorities)>;
    // Every scalar key, Country included, has exactly one value.
    default: return {1, false};
  }
}

// A saved key's values counted as the game writes them: more would wrap
// over the first or be left out, a list's half entry dropped.
void CheckSavedCount(Key key, std::size_t values, std::u16string_view name, std::u16string_view path, int line) {
  // values excludes the key itself; LoadAIData only calls this with at least one value.
  const sSavedCount saved = SavedCountOf(key);
  // A fixed key must match exactly: e.g. purchase data with 7 values is refused.
  if (!saved.list && values != saved.count) {
    RefuseDamagedTable(path, line, Format(u"has %i values for %s, where the game writes %i",
                                          static_cast<int>(values), name, static_cast<int>(saved.count)));
  }
  // A list must hold whole entries: e.g. CurrentTargets with 4 values (4 % 3 = 1) is refused.
  if (saved.list && values % saved.count != 0) {
    RefuseDamagedTable(path, line, Format(u"has %i values for %s, where the game writes %i for each entry",
                                          static_cast<int>(values), name, static_cast<int>(saved.count)));
  }
}

}  // namespace

// folder_template locates the file; a missing file goes to FailMissingTable, and a key name the
// table does not know ends the program.
void LoadAIData(cGame& game, std::u16string_view folder_template) {
  const std::u16string path = FolderFilePath(folder_template, u"ai_data.csv");
  LogLine(kOpeningAiDataLine);
  LogLine(path);
  const std::optional<std::string> bytes = ReadTextFile(ResolveGamePath(path));
  if (!bytes) FailMissingTable(path);
  LogLine(kOpenOkLine);
  // The game writes a block for every country, each key with its values.
  const bool saved = game.loadedGame == 1;
  // The scope covers the whole load, so every refusal below happens inside it.
  const cSavedTableScope scope(path, saved);
  if (saved) CheckSavedTableStart(*bytes, path);
  // Indexed by country number from 1, so index 0 stays unused; only a saved file's blocks are
  // checked against it.
  std::vector<bool> blockSeen(static_cast<std::size_t>(game.CountryCount()) + 1, false);

  // Lines are read whole: a saved purchase queue can be longer than any fixed buffer.
  int current_country = -1;
  int line_number = 0;
  for (const sTextLine& line : NonEmptyTextLines(*bytes)) {
    line_number = line.number;
    // Lines starting with '#' are comments; the header WriteAIData writes is one.
    if (!line.text.empty() && line.text[0] == '#') continue;
    // A saved line's empty fields are kept: one dropped would shift a list's pairs.
    std::vector<std::string_view> tokens = SplitTokens(line.text, saved);
    // A line of separators only holds no value, as in every table.
    if (std::all_of(tokens.begin(), tokens.end(), [](std::string_view t) { return t.empty(); })) tokens.clear();
    // A lone key holds nothing to store, but in a saved file every written key has values, so a
    // lone key there means a damaged row.
    if (tokens.size() < 2) {
      if (saved && !tokens.empty()) RefuseShortSavedRow(path, line_number, tokens.size(), 2);
      continue;  // a key without values does nothing
    }
    // An unknown key ends the program in every file, not only in a saved one.
    const std::optional<Key> key = FindKey(tokens[0]);
    if (!key) {
      LogFormat(u"ERROR: line %i in ai_data.csv has incorrect variable name (%s)!", line_number,
                CodePageToUtf16(tokens[0]));
      FatalExit(1);
    }
    // Saved values are checked before any is stored, so a bad token is refused instead of read as
    // another number.
    for (std::size_t k = 1; saved && k < tokens.size(); ++k) {
      CheckSavedValue(*key, static_cast<int>(k), tokens[k], path, line_number);
    }
    if (saved) CheckSavedCount(*key, tokens.size() - 1, CodePageToUtf16(tokens[0]), path, line_number);
    if (*key == Key::kCountry) {
      // The last value names the country, so in a file that is not saved, "Country;3;5" selects
      // country 5.
      current_country = ParseLeadingInt(tokens.back());
      // An out-of-range number selects no country, so the lines up to the next valid Country line
      // are ignored with a warning.
      if (current_country < 1 || current_country > game.CountryCount()) {
        LogValueOutOfRange(u"Country", current_country, path, line_number);
        current_country = -1;
      } else {
        blockSeen[static_cast<std::size_t>(current_country)] = true;
      }
      continue;
    }
    // Either no Country line came yet or the last one named no country.
    if (current_country < 1) {
      if (saved) {
        RefuseDamagedTable(path, line_number, Format(u"gives %s before a Country line naming a country the save holds",
                                                     CodePageToUtf16(tokens[0])));
      }
      LogAboutFile(path,
                   u"WARNING: %s in %s at line %i (counting from 1) belongs to no country; ignored",
                   CodePageToUtf16(tokens[0]), path, line_number);
      continue;
    }
    // Country numbers count from 1 and the countries from 0: country 3 fills countries[2].
    sCountryAiSettings& ai = game.countries[current_country - 1]->aiSettings;
    // A fresh parser per line drops any half pair or triple left over from the previous line.
    LineParser parser(game, path, line_number);
    for (std::size_t k = 1; k < tokens.size(); ++k) parser.Value(*key, ai, static_cast<int>(k), tokens[k]);
  }
  // Only a saved file must hold a block for every country.
  if (!saved) return;
  for (int country = 1; country <= game.CountryCount(); ++country) {
    if (!blockSeen[static_cast<std::size_t>(country)]) {
      RefuseDamagedTable(path, 0, Format(u"has no block for country %i (cut short?)", country));
    }
  }
}

namespace {

// A key followed by ";%i;%i" (or triples) per entry; nothing when the list is empty.
void WritePoints(std::u16string& out, std::u16string_view key, const std::vector<sPoint>& points) {
  // An empty list writes no line at all, which the reader treats as giving no values.
  if (points.empty()) return;
  out += u"\n";
  out += key;
  for (const sPoint& p : points) out += Format(u";%i;%i", p.x, p.y);
}

// The percentage written for a share the reader takes as percent * 0.01f:
// the float next to share * 100 that gives the share back, where one does,
// so a saved game keeps the share exactly.
float SharePercent(float share) {
  // Starts at share * 100 and tries the same float and then its neighbours, up to three steps
  // below and above, for one whose product with 0.01f is exactly share. If none is found, it falls
  // back to share * 100.
  float below = share * 100.0f;
  float above = below;
  for (int step = 0; step < 4; ++step) {
    if (below * 0.01f == share) return below;
    if (above * 0.01f == share) return above;
    below = std::nextafter(below, -std::numeric_limits<float>::infinity());
    above = std::nextafter(above, std::numeric_limits<float>::infinity());
  }
  return share * 100.0f;
}

template <typename List, typename Each>
void WriteList(std::u16string& out, std::u16string_view key, const List& list, Each each) {
  if (list.empty()) return;
  out += u"\n";
  out += key;
  for (const auto& entry : list) out += each(entry);
}

// Each key begins with a newline, so the block follows the header or the previous block on a fresh
// line; the reader takes the keys in any order after the Country line.
std::u16string CountryBlock(const cCountry& country) {
  const sCountryAiSettings& ai = country.aiSettings;
  // The Country line comes first so that the reader fills this country with every line that
  // follows.
  std::u16string out = Format(u"\nCountry;%i", country.id);
  out += Format(u"\nMakesSeaInvasions;%i", ai.MakesSeaInvasions);
  out += Format(u"\nMaxNumberOfFrontsForSeaInvasion;%i", ai.MaxNumberOfFrontsForSeaInvasion);
  WritePoints(out, u"DoNotAttackCities", ai.DoNotAttackCities);
  out += Format(u"\nFortLevelToHoldAtAllCost;%i", ai.FortLevelToHoldAtAllCost);
  WritePoints(out, u"ExtraCitiesToGarrison", ai.ExtraCitiesToGarrison);
  WriteList(out, u"CurrentTargets", ai.CurrentTargets,
            [](const sAiTarget& t) { return Format(u";%i;%i;%i", t.x, t.y, t.value); });
  WritePoints(out, u"ObligatorySeaInvasionTargets", ai.ObligatorySeaInvasionTargets);
  WriteList(out, u"SeaZonesToPatrol", ai.SeaZonesToPatrol,
            [](const sSeaZoneToPatrol& z) { return Format(u";%i;%i", z.seaZone, z.value); });
  const auto& l = ai.DesiredLandForcesStructure;
  out += Format(u"\nDesiredLandForcesStructure;%i;%i;%i;%i;%i", l[0], l[1], l[2], l[3], l[4]);
  const auto& t = ai.DesiredTechLevels;
  out += Format(u"\nDesiredTechLevels;%i;%i;%i;%i;%i;%i;%i", t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
  out += Format(u"\nDesiredStrategicMovementPoints;%i", ai.DesiredStrategicMovementPoints);
  out += u"\nNewUnitPurchasePreferences";
  for (std::int32_t p : ai.NewUnitPurchasePreferences) out += Format(u";%i", p);
  out += Format(u"\nCurrentSeaInvasionTarget;%i", ai.CurrentSeaInvasionTarget);
  const auto& m = ai.MultipleSideAttackPreferences;
  out += Format(u"\nMultipleSideAttackPreferences;%i;%i;%i", m[0], m[1], m[2]);
  const auto& o = ai.OneSideAttackPreferences;
  out += Format(u"\nOneSideAttackPreferences;%i;%i;%i", o[0], o[1], o[2]);
  out += Format(u"\nAllianceEntryPolicy;%i", ai.AllianceEntryPolicy);
  WriteList(out, u"CountriesToPress", ai.CountriesToPress, [](std::int32_t c) { return Format(u";%i", c); });
  out += Format(u"\nTransportsUnitsToFrontsBySea;%i", ai.TransportsUnitsToFrontsBySea);
  WriteList(out, u"PurchaseQueue", ai.PurchaseQueue, [](std::int32_t c) { return Format(u";%i", c); });
  const sNewUnitPurchaseData& d = ai.NewUnitPurchaseData;
  // Types as whole numbers and prices as decimal text, in the order StorePurchaseData and
  // CheckSavedValue expect.
  out += Format(u"\nNewUnitPurchaseData;%i;%s;%i;%s;%i;%s", d.landType, SavedDecimalText(d.landPrice), d.airType,
                SavedDecimalText(d.airPrice), d.navalType, SavedDecimalText(d.navalPrice));
  out += Format(u"\nMinRatioToPatchFront;%s", SavedDecimalText(ai.MinRatioToPatchFront));
  out += Format(u"\nMaxUnitCountOnFront;%i", ai.MaxUnitCountOnFront);
  out += Format(u"\nMaxCoveringUnitDistance;%i", ai.MaxCoveringUnitDistance);
  out += Format(u"\nMaxSafeMoveCost;%i", ai.MaxSafeMoveCost);
  // Written as percentages, since the reader multiplies by 0.01f.
  out += Format(u"\nShoreBombardmentSingleUse;%s;%s", SavedDecimalText(SharePercent(ai.ShoreBombardmentSingleUse[0])),
                SavedDecimalText(SharePercent(ai.ShoreBombardmentSingleUse[1])));
  out += u"\nCarrierTargetsPriorities";
  for (std::int32_t p : ai.CarrierTargetsPriorities) out += Format(u";%i", p);
  return out;
}

// A block for each country, opened by its Country line, with one line of
// each key: the readers above check what each value means.
constexpr sSavedField kCountryLine[] = {SavedText(u"Key", 40), SavedWhole(u"Country", 1, kMaxCountryNumber)};
// The key and one whole value, any in range; Wholes repeats this value field for lists.
constexpr sSavedField kWholesLine[] = {SavedText(u"Key", 40), SavedAnyWhole(u"Value")};
// The key and the values of a key the game writes a fixed count of: each
// value of an array of the settings, or the one of a single setting.
constexpr std::size_t kMostFixedValues = std::tuple_size_v<decltype(sCountryAiSettings::NewUnitPurchasePreferences)>;
// The key followed by as many whole value fields as the largest fixed array holds; Fixed takes a
// prefix of it.
constexpr std::array<sSavedField, kMostFixedValues + 1> FixedWholes() {
  std::array<sSavedField, kMostFixedValues + 1> fields{};
  fields[0] = SavedText(u"Key", 40);
  for (std::size_t i = 1; i < fields.size(); ++i) fields[i] = SavedAnyWhole(u"Value");
  return fields;
}
// Built at compile time, so the spans Fixed takes point into static storage.
constexpr std::array<sSavedField, kMostFixedValues + 1> kFixedWholesLine = FixedWholes();
constexpr sSavedField kDecimalsLine[] = {SavedText(u"Key", 40), SavedDecimal(u"Value", -kAnyDecimal, kAnyDecimal)};
// A share is kept as the percentage read times 0.01 and written as the
// percentage that gives it back.
std::string SharePercentText(double read) { return SavedDecimalText(SharePercent(ClampToFloat(read) * 0.01f)); }
// The two shares the game keeps and writes.
constexpr sSavedField kSharesLine[] = {SavedText(u"Key", 40),
                                       SavedDecimal(u"Single use share", -kAnyDecimal, kAnyDecimal, SharePercentText),
                                       SavedDecimal(u"Single use share", -kAnyDecimal, kAnyDecimal, SharePercentText)};
// Alternates type and price, matching the six values CountryBlock writes.
constexpr sSavedField kPurchaseDataLine[] = {
    SavedText(u"Key", 40),
    SavedAnyWhole(u"Land type"),
    SavedDecimal(u"Land price", -kAnyDecimal, kAnyDecimal),
    SavedAnyWhole(u"Air type"),
    SavedDecimal(u"Air price", -kAnyDecimal, kAnyDecimal),
    SavedAnyWhole(u"Naval type"),
    SavedDecimal(u"Naval price", -kAnyDecimal, kAnyDecimal),
};
// The field index given as a line's unique field: the key for most lines, the country number for
// Country lines.
constexpr std::size_t kKeyField[] = {0};
constexpr std::size_t kCountryField[] = {1};
// A list as long as the game's, none written when it is empty.
constexpr sSavedLine Wholes(std::string_view key) {
  // repeatLast lets the one value field repeat for a list of any length.
  return {.key = key, .fields = kWholesLine, .unique = kKeyField, .repeatLast = true};
}
// A key the game writes `count` values for, no more and no fewer.
constexpr sSavedLine Fixed(std::string_view key, std::size_t count) {
  // The first count + 1 fields: for example, Fixed("MakesSeaInvasions", 1) gives the key and one
  // value.
  return {.key = key, .fields = std::span(kFixedWholesLine).first(count + 1), .unique = kKeyField};
}
template <typename Array>
constexpr std::size_t kCount = std::tuple_size_v<Array>;
using sAi = sCountryAiSettings;
// One entry for each of the 27 keys of kKeys; the array sizes come from the settings type, so they
// follow any change to it.
constexpr sSavedLine kAiDataLines[] = {
    {.key = "Country", .fields = kCountryLine, .unique = kCountryField},
    {.key = "MinRatioToPatchFront", .fields = kDecimalsLine, .unique = kKeyField},
    {.key = "ShoreBombardmentSingleUse", .fields = kSharesLine, .unique = kKeyField},
    {.key = "NewUnitPurchaseData", .fields = kPurchaseDataLine, .unique = kKeyField},
    Fixed("MakesSeaInvasions", 1), Fixed("MaxNumberOfFrontsForSeaInvasion", 1),
    Fixed("CurrentSeaInvasionTarget", 1), Wholes("ObligatorySeaInvasionTargets"), Wholes("CurrentTargets"),
    Wholes("DoNotAttackCities"), Wholes("ExtraCitiesToGarrison"), Wholes("SeaZonesToPatrol"), Wholes("PurchaseQueue"),
    Fixed("FortLevelToHoldAtAllCost", 1),
    Fixed("DesiredLandForcesStructure", kCount<decltype(sAi::DesiredLandForcesStructure)>),
    Fixed("DesiredTechLevels", kCount<decltype(sAi::DesiredTechLevels)>), Fixed("DesiredStrategicMovementPoints", 1),
    Fixed("NewUnitPurchasePreferences", kCount<decltype(sAi::NewUnitPurchasePreferences)>),
    Fixed("MultipleSideAttackPreferences", kCount<decltype(sAi::MultipleSideAttackPreferences)>),
    Fixed("OneSideAttackPreferences", kCount<decltype(sAi::OneSideAttackPreferences)>),
    Fixed("AllianceEntryPolicy", 1), Wholes("CountriesToPress"), Fixed("TransportsUnitsToFrontsBySea", 1),
    Fixed("MaxUnitCountOnFront", 1), Fixed("MaxCoveringUnitDistance", 1), Fixed("MaxSafeMoveCost", 1),
    Fixed("CarrierTargetsPriorities", kCount<decltype(sAi::CarrierTargetsPriorities)>),
};
// Fixed takes a prefix of kFixedWholesLine, so these arrays must not hold more values than the
// largest.
static_assert(kCount<decltype(sAi::CarrierTargetsPriorities)> <= kMostFixedValues &&
              kCount<decltype(sAi::DesiredTechLevels)> <= kMostFixedValues &&
              kCount<decltype(sAi::DesiredLandForcesStructure)> <= kMostFixedValues);

// The first line written; it starts with '#', so LoadAIData skips it as a comment.
constexpr std::u16string_view kHeader = u"# ai data";

}  // namespace

// The saved file's description, with each block opened by its Country line.
const sSavedTable kAiDataFields{
    .file = u"ai_data.csv", .lines = kAiDataLines, .section = "Country"};

// Returns false if the file cannot be opened, else the result of Commit.
bool WriteAIData(const cGame& game, std::u16string_view folder) {
  cTableWriter writer(SaveFilePath(folder, u"ai_data.csv"));
  if (!writer.ok()) return false;
  writer.Write(kHeader);
  // One block per country, in the order of game.countries.
  for (const auto& country : game.countries) writer.Write(CountryBlock(*country));
  return writer.Commit();
}

}  // namespace tr
