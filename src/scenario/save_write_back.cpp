#include "scenario/save_write_back.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "foundation/console_log.h"
#include "foundation/file_budgets.h"
#include "foundation/file_read.h"
#include "foundation/format.h"
#include "foundation/ini_file.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "foundation/version.h"
#include "scenario/pbem_player.h"
#include "scenario/save_game.h"
#include "scenario/save_manifest.h"
#include "scenario/saved_fields.h"
#include "scenario/scenario_paths.h"
#include "scenario/table_reader.h"
#include "scenario/table_writer.h"
#include "world/gra.h"

namespace tr {
namespace {

// The most of a line a refusal quotes.
constexpr std::size_t kShownLineBytes = 120;

// The files whose bytes are no lines of text.
bool IsBinary(std::u16string_view file) { return file == u"map.qel" || file == u"reports.dat"; }

// The line around `at`, its line end aside unless the difference lies in it.
std::string_view LineAt(std::string_view text, std::size_t start, std::size_t at) {
  std::size_t end = text.find('\n', start);
  end = end == std::string_view::npos ? text.size() : end + 1;
  std::string_view line = text.substr(start, end - start);
  std::size_t letters = line.size();
  while (letters > 0 && (line[letters - 1] == '\n' || line[letters - 1] == '\r')) --letters;
  return at - start < letters ? line.substr(0, letters) : line;
}

const sSavedTable* DeclarationOf(std::u16string_view file) {
  for (const sSavedTable* table : SavedTables()) {
    if (table->file == file) return table;
  }
  return nullptr;
}

// The field the difference lies in: a table's by its declaration, Info.ini's
// key with its section.
std::u16string FieldAt(std::u16string_view file, std::string_view text, std::size_t start, std::size_t at) {
  const std::string_view before = text.substr(start, at - start);
  if (file == u"Info.ini") {
    const std::size_t open = start == 0 ? std::string_view::npos : text.rfind("\n[", start - 1);
    const std::string_view section =
        open == std::string_view::npos ? std::string_view() : text.substr(open + 2, text.find(']', open) - open - 2);
    const std::string_view line = LineAt(text, start, start);
    const std::string_view key = line.substr(0, std::min(line.find(" = "), line.find('=')));
    if (line.empty() || line[0] == '[' || line[0] == ';') return u"";
    return Format(u" (key %s/%s)", Utf8ToUtf16(section), Utf8ToUtf16(key));
  }
  const auto index = static_cast<std::size_t>(std::count(before.begin(), before.end(), ';'));
  const sSavedTable* table = DeclarationOf(file);
  const std::string_view line = LineAt(text, start, start);
  const std::string_view first = line.substr(0, line.find(';'));
  const std::u16string_view name = table != nullptr ? SavedFieldName(*table, first, index) : std::u16string_view();
  if (name.empty()) return Format(u" (field %i)", static_cast<int>(index) + 1);
  return Format(u" (field %i, %s)", static_cast<int>(index) + 1, name);
}

std::u16string TextDifference(std::u16string_view file, std::string_view read, std::string_view written, int& line) {
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(read.begin(), read.end(), written.begin(), written.end()).first - read.begin());
  const std::size_t start = at == 0 ? 0 : read.rfind('\n', at - 1) + 1;
  line = static_cast<int>(std::count(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(start), '\n')) + 1;
  if (start == read.size()) {
    return Format(u"ends where the game writes back \"%s\" from what it read",
                  ShownBytes(LineAt(written, start, at), kShownLineBytes));
  }
  if (start == written.size()) {
    return Format(u"has \"%s\" past the end of what the game writes back from what it read",
                  ShownBytes(LineAt(read, start, at), kShownLineBytes));
  }
  return Format(u"has \"%s\", where the game writes back \"%s\" from what it read%s",
                ShownBytes(LineAt(read, start, at), kShownLineBytes),
                ShownBytes(LineAt(written, start, at), kShownLineBytes), FieldAt(file, written, start, at));
}

std::u16string ByteDifference(std::string_view read, std::string_view written) {
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(read.begin(), read.end(), written.begin(), written.end()).first - read.begin());
  const auto byteAt = [at](std::string_view bytes) {
    return at < bytes.size() ? Format(u"byte %02X", static_cast<int>(static_cast<unsigned char>(bytes[at])))
                             : std::u16string(u"its end");
  };
  return Format(u"has %s at offset %lli, where the game writes back %s from what it read (%lli bytes, where it "
                u"writes %lli)",
                byteAt(read), static_cast<long long>(at), byteAt(written), static_cast<long long>(read.size()),
                static_cast<long long>(written.size()));
}

// The time the save holds, as its writer stamps it: "yy.mm.dd hh:mm".
sLocalTime SavedTime(cIniFile& ini) {
  sLocalTime time;
  const std::string stamp = Utf16ToUtf8(ini.GetString("Save/Date", u""));
  char tail = 0;
  std::sscanf(stamp.c_str(), "%2d.%2d.%2d %2d:%2d%c", &time.year, &time.month, &time.day, &time.hour, &time.minute,
              &tail);
  return time;
}

// Whether the line is a key of a play-by-e-mail player past the last the
// game keeps: "PBEMPlayer9Name = ...", "PBEMPlayer12Email = ...".
bool IsPlayerPastTheLast(std::string_view line) {
  constexpr std::string_view kPlayer = "PBEMPlayer";
  if (!line.starts_with(kPlayer)) return false;
  std::size_t at = kPlayer.size();
  int number = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && number <= kMaxPbemPlayers) {
    number = number * 10 + (line[at++] - '0');
  }
  const std::string_view rest = line.substr(at);
  return number > kMaxPbemPlayers && (rest.starts_with("Name = ") || rest.starts_with("Email = "));
}

// The Info.ini read without the lines of such players in its section Save
// that the game does not write back (a scenario's own file may hold one). An
// earlier release let a game have more players than the game keeps and wrote
// them all; the load reads the first ones, as that release did, and the
// next save drops the rest, so a game of that release goes on loading.
std::string WithoutPlayersPastTheLast(std::string_view info, std::string_view written) {
  std::string kept;
  kept.reserve(info.size());
  bool inSave = false;
  for (std::size_t at = 0; at < info.size();) {
    std::size_t end = info.find('\n', at);
    end = end == std::string_view::npos ? info.size() : end + 1;
    const std::string_view line = info.substr(at, end - at);
    if (line.starts_with('[')) inSave = line.starts_with("[Save]");
    if (!inSave || !IsPlayerPastTheLast(line) || written.find("\n" + std::string(line)) != std::string_view::npos) {
      kept += line;
    }
    at = end;
  }
  return kept;
}

// Reports an earlier release let grow past what a load keeps: the load keeps
// the newest of them, as the game does when it adds one, and writes back
// those alone.
bool KeepsTheNewestReports(std::string_view read, std::string_view written) {
  constexpr std::size_t kHead = 9;  // the tag and the count
  if (read.size() <= FileBudgetOf(u"reports.dat", kReportsFileBudget) || written.size() < kHead ||
      read.size() < written.size() || read.substr(0, 5) != written.substr(0, 5)) {
    return false;
  }
  return read.substr(read.size() - (written.size() - kHead)) == written.substr(kHead);
}

// The file's bytes within what its load reads (reports.dat's in pieces).
std::optional<std::string> ReadAsLoaded(std::u16string_view path, std::u16string_view file) {
  std::string bytes;
  const sFileStream read = ReadFileInPieces(ResolveGamePath(path), FileReadLimitOf(file, kTextFileBudget),
                                            [&bytes](std::string_view piece) { bytes += piece; });
  if (read.refusal != eFileRefusal::kNone || !read.complete) return std::nullopt;
  return bytes;
}

}  // namespace

std::u16string FirstDifference(std::u16string_view file, std::string_view read, std::string_view written,
                               int& line) {
  if (IsBinary(file)) {
    line = 0;
    return ByteDifference(read, written);
  }
  const sSavedTable* table = DeclarationOf(file);
  if (table == nullptr || !table->utf16) return TextDifference(file, read, written, line);
  // A table of UTF-16 letters, told as its letters.
  return TextDifference(file, Utf16ToUtf8(Utf16LeToUtf16(read)), Utf16ToUtf8(Utf16LeToUtf16(written)), line);
}

void CheckSaveWritesBack(const cGame& game) {
  cIniFile info;
  // A save of this version carries the mark of its list; one without is an
  // earlier build's, from before the list.
  if (game.loadedGame != 1 || IsOlderThanProgram(game.gameVersion) ||
      !info.Load(FolderFilePath(game.folderTemplate, u"Info.ini")) || !info.HasKey(kSaveManifestMark)) {
    return;
  }
  const std::u16string folder = TemplateFolder(game.folderTemplate);
  cGameSaver saver(game);
  const sLocalTime time = SavedTime(info);
  saver.clock = [time] { return time; };
  const cTableRehearsal rehearsal(true);
  if (!saver.WriteSaveFiles(folder)) {
    LogFormat(u"ERROR: %s cannot be written back as the game read it, so its next save would fail; the game is "
              u"not loaded",
              folder);
    ExitDestroyingGame(1);
  }
  const cCheckedFiles* checked = cCheckedFiles::Current();
  // The bytes of every file, written again only where a file kept as its
  // digest is not found as read, to tell where it differs.
  std::optional<cTableRehearsal> whole;
  for (const std::u16string_view file : SaveFileNames()) {
    const std::u16string path = SaveFilePath(folder, file);
    // The check of the save's list read each file whole: what it found is
    // compared without reading the file again.
    if (const cTableRehearsal::sDigest* digest = rehearsal.DigestOf(file); digest != nullptr && !whole) {
      if (checked && checked->HeldAs(ResolveGamePath(path), digest->size, digest->digest) == true) continue;
      whole.emplace();
      saver.WriteSaveFiles(folder);
    }
    const std::string& written = (whole ? *whole : rehearsal).Written(file);
    const std::optional<bool> same = checked ? checked->HeldAs(ResolveGamePath(path), written) : std::nullopt;
    if (same == true) continue;
    const std::optional<std::string> read = ReadAsLoaded(path, file);
    if (!read) RefuseDamagedTable(path, 0, u"is missing or cannot be read, where the game writes it into every save");
    if (*read == written) continue;
    if (file == u"Info.ini" && game.pbemGame && WithoutPlayersPastTheLast(*read, written) == written) continue;
    if (file == u"reports.dat" && KeepsTheNewestReports(*read, written)) continue;
    int line = 0;
    const std::u16string what = FirstDifference(file, *read, written, line);
    RefuseDamagedTable(path, line, what);
  }
}

}  // namespace tr
