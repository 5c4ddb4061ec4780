/*
 * Maps game paths, written with either slash and any letter case, onto the disk below a shared
 * game root, and turns game paths inside messages into the real places they name. ResolveGamePath
 * is the core: it tries the path as written, then matches each component ignoring case. ShownPath
 * finds "data" paths in a text and replaces them through RealPlace, which resolves, follows links
 * and abbreviates the home folder. The root is set once and read under a mutex.
 */
#include "foundation/paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "foundation/text.h"

namespace fs = std::filesystem;

namespace tr {
namespace {

std::mutex gRootMutex;
fs::path gRoot;

// Finds an entry of dir whose name equals name ignoring case; empty if none.
fs::path FindIgnoringCase(const fs::path& dir, const std::u16string& name) {
  std::error_code ec;
  // An empty folder means the current one; a folder that cannot be listed yields no match.
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) return {};
  for (const auto& entry : it) {
    const fs::path entry_name = entry.path().filename();
    // The first entry in listing order wins when several differ only in case.
    if (EqualsIgnoreCase(Utf8ToUtf16(entry_name.string()), name)) return entry_name;
  }
  return {};
}

}  // namespace

void SetGameRoot(const fs::path& root) {
  std::lock_guard<std::mutex> lock(gRootMutex);
  gRoot = root;
}

fs::path GameRoot() {
  // A copy is returned, so callers never see the root change under them.
  std::lock_guard<std::mutex> lock(gRootMutex);
  return gRoot;
}

namespace {

bool IsNameUnit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// Where the game folder's "data\<folder>" lies, its links followed, with "~"
// for the home folder.
std::u16string RealPlace(std::u16string_view game_folder) {
  std::error_code ec;
  const fs::path place = ResolveGamePath(game_folder);
  // When the path cannot be made canonical it falls back to the absolute path, and when even that
  // fails to the text as given.
  fs::path real = fs::weakly_canonical(place, ec);
  if (ec) real = fs::absolute(place, ec);
  if (ec) return std::u16string(game_folder);
  std::u16string text = Utf8ToUtf16(real.generic_string());
  const char* home_variable = std::getenv("HOME");
  if (home_variable != nullptr && *home_variable == '/') {
    fs::path home = fs::weakly_canonical(home_variable, ec);
    if (ec) home = home_variable;
    std::u16string prefix = Utf8ToUtf16(home.generic_string());
    while (prefix.size() > 1 && prefix.back() == u'/') prefix.pop_back();
    if (prefix.size() > 1 && text.starts_with(prefix) && text.size() > prefix.size() && text[prefix.size()] == u'/') {
      text.replace(0, prefix.size(), u"~");
    }
  }
  return text;
}

}  // namespace

std::u16string ShownPath(std::u16string_view game_path) {
  // A game path starts at a word's start; one inside a path already shown is left alone.
  constexpr std::u16string_view kData = u"data";
  std::u16string text;
  std::size_t from = 0;
  for (std::size_t at = game_path.find(kData); at != std::u16string_view::npos; at = game_path.find(kData, at + 1)) {
    const std::size_t name = at + kData.size() + 1;
    // A "data" preceded by a name unit, a slash or a dot belongs to a longer word or to a path
    // already written out, so "mydata\x" and "/opt/data/x" are left alone.
    const bool insideAWord = at > 0 && (IsNameUnit(game_path[at - 1]) || game_path[at - 1] == u'/' ||
                                        game_path[at - 1] == u'\\' || game_path[at - 1] == u'.');
    // at < from skips a "data" that lies inside a span already replaced.
    if (at < from || insideAWord || name >= game_path.size() ||
        (game_path[name - 1] != u'\\' && game_path[name - 1] != u'/')) {
      continue;
    }
    std::size_t end = name;
    while (end < game_path.size() && IsNameUnit(game_path[end])) ++end;
    if (end == name) continue;
    text.append(game_path.substr(from, at - from));
    text += RealPlace(game_path.substr(at, end - at));
    from = end;
  }
  text.append(game_path.substr(from));
  // Backslashes become '/' across the whole result, the resolved places included.
  for (char16_t& c : text) {
    if (c == u'\\') c = u'/';
  }
  return text;
}

fs::path ResolveGamePath(std::u16string_view game_path) {
  std::u16string text(game_path);
  for (char16_t& c : text) {
    if (c == u'\\') c = u'/';
  }
  fs::path result;
  std::size_t pos = 0;
  if (!text.empty() && text[0] == u'/') {
    result = "/";
    pos = 1;
  } else {
    // A path not starting with '/' is taken below the game root, whatever the root is at this
    // call.
    result = GameRoot();
  }
  // The components named, "." and empty ones aside.
  std::vector<std::u16string_view> components;
  for (std::size_t at = pos; at <= text.size();) {
    std::size_t slash = text.find(u'/', at);
    if (slash == std::u16string::npos) slash = text.size();
    const std::u16string_view component = std::u16string_view(text).substr(at, slash - at);
    at = slash + 1;
    // ".." is kept as a component and appended as written, never looked up by case.
    if (!component.empty() && component != u".") components.push_back(component);
  }
  // A path that exists as written is every component found exactly: one look
  // instead of one for each of its folders, which a load makes hundreds of.
  fs::path exact_path = result;
  for (const std::u16string_view component : components) exact_path /= Utf16ToUtf8(component);
  std::error_code exact_error;
  // With a game root "/g", "Data/Saves" exists as written only when "/g/Data/Saves" does;
  // otherwise the per-component search below runs.
  if (fs::exists(exact_path, exact_error)) return exact_path;
  bool still_on_disk = true;
  for (const std::u16string_view component : components) {
    const fs::path exact = Utf16ToUtf8(component);
    if (still_on_disk && component != u"..") {
      std::error_code ec;
      if (!fs::exists(result / exact, ec)) {
        const fs::path found = FindIgnoringCase(result, std::u16string(component));
        if (!found.empty()) {
          result /= found;
          continue;
        }
        // Once a component is found neither exactly nor by case, the rest cannot exist either, so
        // it is appended as written without more folder listings.
        still_on_disk = false;
      }
    }
    result /= exact;
  }
  return result;
}

fs::path ResolveGamePath(std::string_view game_path) {
  return ResolveGamePath(Utf8ToUtf16(game_path));
}

bool IsSafeFileName(std::u16string_view name) {
  // Any "..", even inside "a..b" or "...", is rejected, not just the parent folder name.
  if (name.empty() || name == u"." || name.find(u"..") != std::u16string_view::npos) return false;
  if (name.find_first_of(u"/\\") != std::u16string_view::npos) return false;
  // A drive-qualified name ("C:x") is absolute where the saves came from.
  if (name.find(u':') != std::u16string_view::npos) return false;
  for (char16_t c : name) {
    // Control characters below 0x20, NUL and line breaks included, are rejected.
    if (c < 0x20) return false;
  }
  return true;
}

}  // namespace tr
