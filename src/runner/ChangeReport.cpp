/*
 * Turns recorded changes into the report's text. Each file change is sorted by what stood at the
 * path before and after; two files go on to a diff, which falls back to a one-line summary when it
 * comes out empty. Registry changes and process actions have formatters of their own, and the full
 * report joins the three lists in a fixed order. An empty string means "nothing to show"
 * throughout, and callers rely on that.
 */
#include "runner/ChangeReport.h"

#include <iterator>
#include <optional>
#include <string_view>

#include "foundation/LineDiff.h"
#include "foundation/TextEncoding.h"
#include "platform/regstore/RegFileFormat.h"

namespace zv {
namespace {

std::wstring Size(size_t bytes) { return std::to_wstring(bytes) + (bytes == 1 ? L" byte" : L" bytes"); }

// Encodings whose bytes decode one to one into text, line by line; on
// Windows the ANSI code page may not.
bool DecodesOneToOne(TTextEncoding encoding) {
#ifdef _WIN32
  return encoding == teUtf8;
#else
  return encoding == teUtf8 || encoding == teAnsi;
#endif
}

// The hunks of two texts compared as their bytes, when both are in one such
// encoding and hold no zero byte (decoding stops there): the text is
// decoded only where a hunk shows it. Nothing otherwise.
std::optional<std::wstring> ByteHunks(std::string_view before, std::string_view after) {
  size_t beforeMark = 0, afterMark = 0;
  const TTextEncoding encoding = DetectTextEncoding(before, &beforeMark);
  // One decoder serves the lines of both sides, so the two encodings must be equal and not merely
  // both suitable.
  if (!DecodesOneToOne(encoding) || DetectTextEncoding(after, &afterMark) != encoding) return std::nullopt;
  if (before.find('\0') != std::string_view::npos || after.find('\0') != std::string_view::npos) return std::nullopt;
  // The marks are cut off first, so they don't become part of the first line that is compared.
  return UnifiedDiffHunks(before.substr(beforeMark), after.substr(afterMark),
                          [encoding](std::string_view line) { return DecodeText(line, encoding); });
}

std::wstring TextDiff(const std::wstring& path, const std::string& before, const std::string& after) {
  std::optional<std::wstring> hunks = ByteHunks(before, after);
  // The slower way decodes both files whole. If either is no text the result is empty, which makes
  // the caller write a summary line.
  if (!hunks) {
    std::wstring oldText, newText;
    if (!FileAsText(before, oldText) || !FileAsText(after, newText)) return {};
    hunks = UnifiedDiffHunks(oldText, newText);
  }
  // Without hunks the header is left out too, or callers could not tell an empty diff by testing
  // for an empty string.
  return hunks->empty() ? *hunks : L"--- " + path + L"\n+++ " + path + L"\n" + *hunks;
}

std::wstring FileToFile(const FileChange& change) {
  const std::string& before = change.before.bytes;
  const std::string& after = change.after.bytes;
  // An emptied file gets one line here instead of a diff that removes its whole content.
  if (after.empty()) return L"emptied file " + change.path + L" (was " + Size(before.size()) + L")\n";
  const std::wstring diff = TextDiff(change.path, before, after);
  if (!diff.empty()) return diff;
  // Reached for bytes that are no text, and for files that differ only in how they are encoded,
  // where the decoded texts are equal.
  return L"replaced file " + change.path + L" (" + Size(after.size()) + L", was " + Size(before.size()) + L")\n";
}

std::wstring Removed(const FileChange& change) {
  if (change.before.kind == PathState::kFolder) return L"deleted folder " + change.path + L"\n";
  if (change.before.kind == PathState::kFile)
    return L"deleted file " + change.path + L" (" + Size(change.before.bytes.size()) + L")\n";
  return {};
}

std::wstring Created(const FileChange& change) {
  if (change.after.kind == PathState::kFolder) return L"created folder " + change.path + L"\n";
  if (change.after.kind != PathState::kFile) return {};
  const std::string& bytes = change.after.bytes;
  // Comparing with empty content shows the new text as added lines; for other bytes the diff is
  // empty and the size line stands alone.
  return L"created file " + change.path + L" (" + Size(bytes.size()) + L")\n" + TextDiff(change.path, {}, bytes);
}

// One value can span several lines, and each gets the mark. Carriage returns are dropped, and no
// mark follows the final line break: with '-', "a\r\nb\r\n" becomes "-a\n-b\n".
std::wstring ValueLine(wchar_t mark, const std::wstring& name, const RegistryValue& value) {
  const std::wstring line = FormatRegValueLine(name, value);
  std::wstring out(1, mark);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == L'\r') continue;
    out.push_back(line[i]);
    if (line[i] == L'\n' && i + 1 < line.size()) out.push_back(mark);
  }
  return out;
}

}  // namespace

// Entries are added at the end without merging, so a path changed in both sets is listed twice.
void RunChanges::Append(RunChanges more) {
  // Moved: a changed file carries its whole content twice.
  files.insert(files.end(), std::make_move_iterator(more.files.begin()), std::make_move_iterator(more.files.end()));
  registry.insert(registry.end(), std::make_move_iterator(more.registry.begin()),
                  std::make_move_iterator(more.registry.end()));
  actions.insert(actions.end(), std::make_move_iterator(more.actions.begin()),
                 std::make_move_iterator(more.actions.end()));
}

bool FileAsText(const std::string& bytes, std::wstring& text) {
  size_t mark = 0;
  const TTextEncoding encoding = DetectTextEncoding(bytes, &mark);
  // A zero byte rules out text only under the ANSI reading; UTF-16 text holds zero bytes as a
  // matter of course.
  if (encoding == teAnsi && bytes.find('\0') != std::string::npos) return false;
  text = DecodeText(std::string_view(bytes).substr(mark), encoding);
  return true;
}

std::wstring FormatFileChange(const FileChange& change) {
  if (change.before.kind == PathState::kFile && change.after.kind == PathState::kFile) return FileToFile(change);
  if (change.before.kind == change.after.kind) return {};
  // A file replaced by a folder gives both lines, the deletion first. A side that was missing adds
  // nothing.
  return Removed(change) + Created(change);
}

std::wstring FormatRegistryChange(const RegistryKeyChange& change) {
  // The deleted form needs a key that existed before and is gone now. A key absent both times
  // keeps the plain form.
  std::wstring out = (change.existsAfter || !change.existedBefore ? L"[" : L"[-") + change.path + L"]\n";
  if (!change.existedBefore && change.existsAfter) out += L"; new key\n";
  for (const RegistryValueChange& value : change.values) {
    // A changed value writes both lines, a new one only '+', a removed one only '-'.
    if (value.before) out += ValueLine(L'-', value.name, *value.before);
    if (value.after) out += ValueLine(L'+', value.name, *value.after);
  }
  return out;
}

std::wstring FormatProcessAction(const ProcessAction& action) {
  switch (action.kind) {
    case ProcessAction::kClose:
      return L"close process " + action.target + L"\n";
    case ProcessAction::kEnd:
      return L"end process " + action.target + L"\n";
    case ProcessAction::kStart:
      return L"start " + action.target + (action.parameters.empty() ? L"" : L" " + action.parameters) + L"\n";
    case ProcessAction::kShell:
      return L"shell " + (action.verb.empty() ? std::wstring(L"default") : action.verb) + L" " + action.target +
             (action.parameters.empty() ? L"" : L" " + action.parameters) + L"\n";
  }
  return {};
}

std::wstring FormatChangeReport(const RunChanges& changes) {
  if (!changes.Any()) return L"No changes.\n";
  std::wstring out = L"Changes:\n";
  for (const FileChange& change : changes.files) out += FormatFileChange(change);
  for (const RegistryKeyChange& change : changes.registry) out += FormatRegistryChange(change);
  for (const ProcessAction& action : changes.actions) out += FormatProcessAction(action);
  return out;
}

}  // namespace zv
