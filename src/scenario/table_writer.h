// Every text table of a saved game is written through cTableWriter: the rows
// go to a temporary file beside the target, which replaces the target only
// once it is complete, so a failed save never leaves a half-written table nor
// spoils the good one. Failures are logged and reported to the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <string_view>

#include "world/file_io.h"

namespace tr {

class cTableRehearsal;

class cTableWriter {
 public:
  // kText: UTF-16 text stored in the 8-bit code page, each "\n" as CR LF.
  // kBinary: the code-page bytes as they are.
  enum class Mode { kText, kBinary };

  // Logs "Opening file for writing...", the path, then "File opened OK" or
  // "Error opening file for writing".
  explicit cTableWriter(std::u16string_view game_path, Mode mode = Mode::kText);

  bool ok() const;
  void Write(std::u16string_view text);
  void WriteBytes(std::string_view bytes);
  // Closes and renames the temporary over the target; false (logged) on
  // failure, or when the table would not fit its reader's budget.
  bool Commit();

 private:
  Mode mode_;
  cTableRehearsal* rehearsal_;
  std::u16string path_;
  std::unique_ptr<cReplacingFile> file_;
  std::string buffer_;
};

// While one lives on a thread, the tables written there are kept in it, by
// file name, instead of going to a file: what a save would write, measured
// without a save (a scenario's room in its saves, at its start).
class cTableRehearsal {
 public:
  // A file written whole, of its size and FastDigest.
  struct sDigest {
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
  };
  // With `digests`, a writer that can may keep a file's digest instead of
  // its bytes (KeepsDigests): a load's write-back compares a large map so
  // without holding its bytes at once.
  explicit cTableRehearsal(bool digests = false);
  ~cTableRehearsal();
  cTableRehearsal(const cTableRehearsal&) = delete;
  cTableRehearsal& operator=(const cTableRehearsal&) = delete;

  static cTableRehearsal* Current();
  void Keep(std::u16string_view path, std::string bytes);
  bool KeepsDigests() const { return digests_; }
  void KeepDigest(std::u16string_view path, sDigest digest);
  // The digest kept for the file of this name, or null when none was.
  const sDigest* DigestOf(std::u16string_view file) const;
  // The bytes written for the file of this name; empty when none was.
  const std::string& Written(std::u16string_view file) const;

 private:
  cTableRehearsal* outer_;
  bool digests_;
  std::map<std::u16string, std::string, std::less<>> written_;
  std::map<std::u16string, sDigest, std::less<>> digested_;
};

// While a cTableRehearsal lives on the thread, keeps the bytes there as the
// file's (taken from `bytes`) and gives true: a writer that writes its file
// whole, not through a cTableWriter, asks before it writes.
bool RehearsedFile(std::u16string_view path, std::string& bytes);

// A file the game saves is one its next load reads whole or refuses: one that
// would hold more than its reader's budget (the file's own, FileBudgetOf) is
// not written, and the save fails, naming it, so the save it would have
// replaced is kept. Logs the file and the sizes when it does not fit.
bool FitsLoadBudget(std::u16string_view path, std::uint64_t bytes, std::uint64_t budget = kTextFileBudget);

// A name as a table row can hold it: no ';', CR, LF or other control
// character (they would split the row on reload, or are refused there), never empty (an empty field would shift the columns), and,
// in the first column, no leading '#' (the row would read as a comment).
std::u16string SanitizeFieldText(std::u16string_view text, bool first_column = false);

// A row's field in the code page's bytes, its ';' after it, appended without
// the formatter: the rows of the units' tables, thousands in a large game,
// are written on every save and on every load of a save. The name as
// SanitizeFieldText makes it.
void AppendSavedWhole(std::string& row, std::int64_t value);
void AppendSavedName(std::string& row, std::u16string_view name, bool first_column = false);

// A row format whose "%f" columns are written as "%s", for the decimals a save
// writes exactly (SavedDecimalText); the reader keeps the "%f" format.
std::u16string ExactDecimalRow(std::u16string_view rowFormat);

// Names are kept to the 99 units their records always held.
inline constexpr std::size_t kMaxNameLength = 99;
std::u16string CutName(std::u16string_view text, std::size_t max_length = kMaxNameLength);

}  // namespace tr
