/*
 * Buffers each saved table's bytes in memory and, at Commit, either hands them to the thread's
 * innermost cTableRehearsal by file name or writes them through a cReplacingFile once they fit the
 * file's load budget. A cTableRehearsal links itself into a thread-local chain when built and
 * restores the outer one when destroyed, so nested rehearsals end in reverse order of their start.
 * A writer takes the rehearsal current when it is built, so one built before a rehearsal starts
 * still writes to disk. The row helpers replace ';' and control characters in names and append
 * whole numbers without the formatter.
 */
#include "scenario/table_writer.h"

#include <algorithm>
#include <charconv>

#include "foundation/console_log.h"
#include "foundation/file_budgets.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "scenario/save_fault.h"

namespace tr {
namespace {

// The innermost live rehearsal on this thread; each rehearsal's outer_ holds the one it hid.
thread_local cTableRehearsal* tRehearsal = nullptr;

std::u16string_view FileNameOf(std::u16string_view path) {
  const std::size_t name = path.find_last_of(u"\\/");
  return name == std::u16string_view::npos ? path : path.substr(name + 1);
}

}  // namespace

cTableRehearsal::cTableRehearsal(bool digests) : outer_(tRehearsal), digests_(digests) { tRehearsal = this; }

cTableRehearsal::~cTableRehearsal() { tRehearsal = outer_; }

cTableRehearsal* cTableRehearsal::Current() { return tRehearsal; }

void cTableRehearsal::Keep(std::u16string_view path, std::string bytes) {
  // A file written twice in one rehearsal keeps only its last bytes.
  written_.insert_or_assign(std::u16string(FileNameOf(path)), std::move(bytes));
}

void cTableRehearsal::KeepDigest(std::u16string_view path, sDigest digest) {
  digested_.insert_or_assign(std::u16string(FileNameOf(path)), digest);
}

const cTableRehearsal::sDigest* cTableRehearsal::DigestOf(std::u16string_view file) const {
  const auto found = digested_.find(file);
  return found == digested_.end() ? nullptr : &found->second;
}

const std::string& cTableRehearsal::Written(std::u16string_view file) const {
  static const std::string kNone;
  const auto found = written_.find(file);
  // A name never kept gives the shared empty string, so empty bytes and no file read alike.
  return found == written_.end() ? kNone : found->second;
}

cTableWriter::cTableWriter(std::u16string_view game_path, Mode mode)
    : mode_(mode), rehearsal_(tRehearsal), path_(game_path) {
  // Under a rehearsal no file is opened and nothing is logged, and ok() stays true.
  if (rehearsal_ != nullptr) return;
  file_ = std::make_unique<cReplacingFile>(ResolveGamePath(game_path));
  LogLine(u"Opening file for writing...");
  LogLine(game_path);
  LogLine(file_->IsOpen() ? u"File opened OK" : u"Error opening file for writing");
}

bool cTableWriter::ok() const { return rehearsal_ != nullptr || (file_ && file_->IsOpen()); }

void cTableWriter::Write(std::u16string_view text) {
  if (!ok()) return;
  const std::string bytes = Utf16ToCodePage(text);
  if (mode_ == Mode::kBinary) {
    buffer_ += bytes;
    return;
  }
  // Each LF in the code-page bytes gets a CR before it, so "a\nb" is stored as "a\r\nb".
  for (char c : bytes) {
    if (c == '\n') buffer_.push_back('\r');
    buffer_.push_back(c);
  }
}

void cTableWriter::WriteBytes(std::string_view bytes) {
  if (ok()) buffer_.append(bytes);
}

bool cTableWriter::Commit() {
  if (rehearsal_ != nullptr) {
    // A rehearsal takes the buffer with no budget check, leaving it moved-from.
    rehearsal_->Keep(path_, std::move(buffer_));
    return true;
  }
  // The budget is checked against the bytes with their added CRs, before anything reaches the
  // file.
  if (!ok() || !FitsLoadBudget(path_, buffer_.size())) return false;
  file_->Write(buffer_);
  if (!file_->Commit()) {
    LogLine(u"Error writing file " + path_);
    return false;
  }
  return true;
}

bool RehearsedFile(std::u16string_view path, std::string& bytes) {
  if (tRehearsal == nullptr) return false;
  tRehearsal->Keep(path, std::move(bytes));
  return true;
}

bool FitsLoadBudget(std::u16string_view path, std::uint64_t bytes, std::uint64_t budget) {
  const std::u16string_view fileName = FileNameOf(path);
  // The file's own budget can only lower the one passed: with 1000 passed and 800 for the file,
  // 800 holds.
  budget = std::min(budget, FileBudgetOf(fileName, budget));
  if (bytes <= budget) return true;
  LogFormat(u"ERROR: %s would hold %lli bytes, more than the %lli its load reads; it is not written", path,
            static_cast<long long>(bytes), static_cast<long long>(budget));
  NoteSaveFault({eSaveFault::kTooLarge, std::u16string(fileName), {}});
  return false;
}

std::u16string SanitizeFieldText(std::u16string_view text, bool first_column) {
  if (text.empty()) return u"-";
  std::u16string result(text);
  for (char16_t& c : result) {
    if (c == u';') c = u',';
    // A control character is none a saved name may hold: its load refuses it.
    if (c < u' ' || c == u'\x7F') c = u' ';
  }
  // Only a leading '#' is changed, since only there would the row read as a comment.
  if (first_column && result[0] == u'#') result[0] = u'_';
  return result;
}

void AppendSavedWhole(std::string& row, std::int64_t value) {
  char text[24];
  // 24 chars hold any int64 in decimal (at most 20 with the sign), so the conversion always fits.
  row.append(text, std::to_chars(text, text + sizeof text, value).ptr);
  row += ';';
}

void AppendSavedName(std::string& row, std::u16string_view name, bool first_column) {
  if (name.empty()) row += '-';
  for (std::size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (c == u';') c = u',';
    if (c < u' ' || c == u'\x7F') c = u' ';
    // The same changes SanitizeFieldText makes, applied unit by unit straight into the code page,
    // with '-' for an empty name.
    if (first_column && i == 0 && c == u'#') c = u'_';
    row += CodePageFromUnit(c);
  }
  row += ';';
}

std::u16string ExactDecimalRow(std::u16string_view rowFormat) {
  std::u16string row(rowFormat);
  // The search resumes past each pair changed, so "%f;%f;" gives "%s;%s;".
  for (std::size_t at = row.find(u"%f"); at != std::u16string::npos; at = row.find(u"%f", at + 2)) row[at + 1] = u's';
  return row;
}

std::u16string CutName(std::u16string_view text, std::size_t max_length) {
  return std::u16string(CutUnits(text, max_length));
}

}  // namespace tr
