// The map file "map.qel" (format "Qelv1"): a 268-byte header, then one
// 37-byte record per hex in row order, all little-endian.
#include <array>
#include <cstring>

#include "foundation/console_log.h"
#include "foundation/fast_digest.h"
#include "foundation/fatal.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "world/byte_io.h"
#include "world/file_io.h"
#include "world/folder_path.h"
#include "foundation/string_base.h"
#include "scenario/table_reader.h"
#include "scenario/table_writer.h"
#include "world/map.h"
#include "world/map_records.h"

namespace tr {
namespace {

constexpr char kQelTag[] = "Qelv1";
constexpr std::size_t kTagSize = 5;
constexpr std::size_t kCommentSize = 255;
constexpr char kComment[] = "Map for Tidereach created by Morrowfen.";
constexpr int kMaxSide = 32767;  // columns and rows are stored in 16-bit signed fields
// The version the game writes, 1.0 as a little-endian float.
constexpr std::uint32_t kVersionOneBits = 0x3F800000;

[[noreturn]] void WrongVersion() {
  LogLine(u"ERROR: Wrong map file version");
  FatalExit(1);
}

// The header of a save's map as the game writes it: its own comment, version
// 1 and then exactly the records of the size it gives. Anything else (rows
// past the size given, bytes after the records, another comment or version)
// would load and be gone from the next save, so it is refused by name.
void RefuseUnwrittenQelHeader(std::string_view bytes, int width, int height, std::u16string_view path) {
  const std::size_t written = kQelHeaderSize + static_cast<std::size_t>(width) * height * kQelRecordSize;
  if (bytes.size() != written) {
    RefuseDamagedTable(path, 0,
                       Format(u"holds %lli bytes past the %i columns and %i rows of hexes its header gives, where the "
                              u"game writes none",
                              static_cast<long long>(bytes.size() - written), width, height));
  }
  std::string comment(kCommentSize, '\0');
  std::memcpy(comment.data(), kComment, sizeof kComment - 1);
  if (bytes.substr(kTagSize, kCommentSize) != comment) {
    RefuseDamagedTable(path, 0,
                       Format(u"has another comment in its header than the game writes (\"%s\" and zero bytes)",
                              std::u16string(kComment, kComment + sizeof kComment - 1)));
  }
  const std::uint32_t version = ReadU32(bytes, kTagSize + kCommentSize);
  if (version != kVersionOneBits) {
    RefuseDamagedTable(path, 0,
                       Format(u"gives a map version of the bits %08X in its header, where the game writes 1.0 "
                              u"(%08X)",
                              version, kVersionOneBits));
  }
}

}  // namespace

void cMap::Load(std::u16string_view pathTemplate, bool savedGame, bool writtenBack) {
  LogLine(u"------ Loading map ------");
  const std::u16string path = FolderFilePath(pathTemplate, u"map.qel");
  const std::optional<std::string> file = ReadWholeFile(ResolveGamePath(path), kMapFileBudget);
  if (!file) {
    LogFormat(u"Loading from %s... FAILED", path);
    FatalExit(1);
  }
  const std::string_view bytes = *file;
  // The start of the tag, or nothing at all, is a map file cut short (a cut
  // transfer, a full disk); the file is named, since the version line does not.
  const auto cutShort = [&](std::size_t needed) {
    LogFormat(u"ERROR: %s ends after %lli of the %lli bytes of its map (cut short?); the game is not loaded", path,
              static_cast<long long>(bytes.size()), static_cast<long long>(needed));
    FatalExit(1);
  };
  const std::string_view tag(kQelTag, kTagSize);
  if (bytes.size() < kTagSize && tag.starts_with(bytes)) cutShort(kQelHeaderSize);
  if (bytes.substr(0, kTagSize) != tag) WrongVersion();
  if (bytes.size() < kQelHeaderSize) cutShort(kQelHeaderSize);
  const int width = ReadU16(bytes, 264);
  const int height = ReadU16(bytes, 266);
  LogFormat(u"Map size: %ix%i", width, height);
  LogLine(u"Loading hexes data...");
  if (width == 0 || height == 0) {
    // Nothing after this copes with a map without hexes.
    LogLine(u"ERROR: Map cannot have 0 heigth or 0 width");
    FatalExit(1);
  }
  if (width > kMaxSide || height > kMaxSide) {
    LogFormat(u"ERROR: Map size %ix%i is too large", width, height);
    FatalExit(1);
  }
  const std::size_t count = static_cast<std::size_t>(width) * height;
  if (bytes.size() < kQelHeaderSize + count * kQelRecordSize) cutShort(kQelHeaderSize + count * kQelRecordSize);
  if (savedGame) RefuseUnwrittenQelHeader(bytes, width, height, path);

  SetWidth(width);
  SetHeight(height);
  ReplaceHexes(width, height);
  CreatePathCells();
  std::size_t at = kQelHeaderSize;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, at += kQelRecordSize) {
      sHex& hex = *GetHex(x, y);
      const std::string_view record = bytes.substr(at, kQelRecordSize);
      if (savedGame && !writtenBack) RefuseUnwrittenQelHex(record, x, y, y * width + x, path);
      ReadQelHexRecord(hex, record);
      hex.x = static_cast<std::int16_t>(x);
      hex.y = static_cast<std::int16_t>(y);
      HoldQelHexRecord(hex, path);
    }
  }
  MarkRiverMouths();
  RunMapOperation([this] { CreateFrontNodeGrid(); });
  if (!savedGame) PropagateSeaZonesToCoast();
  ComputeFitScale();
  LogLine(Format(GetText("loading_map_from_%s..._ok"), path));
}

bool cMap::Save(std::u16string_view folder, std::u16string_view pathTemplate) const {
  const std::u16string path = pathTemplate.empty() ? Format(u"%s\\map.qel", folder)
                                                   : FolderFilePath(pathTemplate, u"output_map.qel");
  std::string out;
  out.reserve(kQelHeaderSize + hexes_.size() * kQelRecordSize);
  out.append(kQelTag, kTagSize);
  std::string comment(kCommentSize, '\0');
  std::memcpy(comment.data(), kComment, sizeof kComment - 1);
  out += comment;
  AppendF32(out, 1.0f);
  AppendU16(out, static_cast<std::uint16_t>(width_));
  AppendU16(out, static_cast<std::uint16_t>(height_));
  if (cTableRehearsal* rehearsal = cTableRehearsal::Current(); rehearsal != nullptr && rehearsal->KeepsDigests()) {
    // Kept as its digest, written a piece at a time: a large map's bytes,
    // megabytes of fresh pages, are not held at once.
    cFastDigest digest;
    digest.Update(out);
    std::uint64_t size = out.size();
    std::array<char, kQelRecordSize * 1024> piece;
    std::size_t at = 0;
    for (const sHex& hex : hexes_) {
      PutQelHexRecord(piece.data() + at, hex);
      at += kQelRecordSize;
      if (at == piece.size()) {
        digest.Update(std::string_view(piece.data(), at));
        size += at;
        at = 0;
      }
    }
    digest.Update(std::string_view(piece.data(), at));
    rehearsal->KeepDigest(path, {size + at, digest.Value()});
    return true;
  }
  const std::size_t records = out.size();
  out.resize(records + hexes_.size() * kQelRecordSize);
  char* record = out.data() + records;
  for (const sHex& hex : hexes_) {
    PutQelHexRecord(record, hex);
    record += kQelRecordSize;
  }
  if (RehearsedFile(path, out)) return true;
  // A map converted from an older file may be larger than a load reads.
  if (!FitsLoadBudget(path, out.size(), kMapFileBudget)) return false;
  if (!WriteFileReplacing(ResolveGamePath(path), out)) {
    LogFormat(u"Saving map using Qelv1 format to \"%s\" FAILED", path);
    return false;
  }
  return true;
}

}  // namespace tr
