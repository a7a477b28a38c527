/*
 * Writes a snapshot as INI text and reads it back. FormatSnapshot puts out a head section and then
 * one section per watch through AppendWatch. ParseSnapshot checks the version, then gives each
 * section to ReadWatch, whose WatchReader takes the lines one at a time. The order of lines
 * matters for registry keys, since value lines belong to the last "Key" line before them. Escaped
 * and Unescaped must stay each other's reverse, and so must FileStateText and CutFileState.
 */
#include "capture/SnapshotFile.h"

#include <algorithm>
#include <cwchar>

#include "interpreter/Registry.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/XIniFile.h"
#include "platform/regstore/RegFileFormat.h"
#include "platform/RegistryService.h"

namespace zv {
namespace {

constexpr wchar_t kEol[] = L"\r\n";
// ParseSnapshot accepts 1 up to this number and reads %XX in names from 2 on.
constexpr int kVersion = 2;

struct KindName {
  WatchKind kind;
  const wchar_t* name;
};
// These are the section names in the file. ReadWatch skips a section whose name is not here, so
// renaming one would drop its watches from snapshots already written.
constexpr KindName kKindNames[] = {
    {WatchKind::kIni, L"Ini"},
    {WatchKind::kFolder, L"Folder"},
    {WatchKind::kRegistry, L"Registry"},
};

const wchar_t* NameOfKind(WatchKind kind) {
  for (const KindName& entry : kKindNames)
    if (entry.kind == kind) return entry.name;
  return L"";
}

std::optional<WatchKind> KindFromName(std::wstring_view name) {
  for (const KindName& entry : kKindNames)
    if (name == entry.name) return entry.kind;
  return std::nullopt;
}

// On Linux a "\" is a character of a file's name, which the file layer
// would read as a separator: written escaped, and read as a separator
// where it stands unescaped.
constexpr bool kNamesHoldBackslash = kSep != L'\\';

// In a key path "\" is always the separator between keys, so it is escaped only in names of files.
enum class NameKind { kFile, kKey };

// "%" is escaped so that a name really holding "%41" does not come back as "A". A blank matters
// only at the edges: " a b" becomes "%20a b".
bool MustEscape(std::wstring_view name, size_t i, NameKind kind) {
  const wchar_t c = name[i];
  return c < 0x20 || c == 0x7F || c == L'%' || c == L'|' || (c == L' ' && (i == 0 || i + 1 == name.size())) ||
         (c == L'\\' && kind == NameKind::kFile && kNamesHoldBackslash);
}

std::wstring Escaped(std::wstring_view name, NameKind kind = NameKind::kFile) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (!MustEscape(name, i, kind)) {
      out += name[i];
      continue;
    }
    // MustEscape picks only characters below 0x80, so two digits hold them: "|" is 0x7C and
    // becomes "%7C".
    out += L'%';
    out += kDigits[(name[i] >> 4) & 0xF];
    out += kDigits[name[i] & 0xF];
  }
  return out;
}

// A "%" without two hexadecimal digits after it stands for itself.
std::wstring Unescaped(std::wstring_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so "%4" at the end stays as it is. "%7C" gives 7 * 16
    // + 12 = 124, which is "|".
    const int high = text[i] == L'%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
    if (low < 0) {
      out += text[i];
      continue;
    }
    out += static_cast<wchar_t>(high * 16 + low);
    // Passes the two digits; the loop itself passes the "%".
    i += 2;
  }
  return out;
}

std::wstring FileStateText(const FileState& state) {
  return IntToStr(static_cast<int64_t>(state.size)) + L"|" + IntToStr(state.time) + L"|" + state.hash;
}

// "size|time|hash" at the end of `text`; what comes before is left in it.
FileState CutFileState(std::wstring& text) {
  // Searches from the right, because version 1 paths may hold "|" themselves. In "a|b|12|99|h" the
  // last three fields are size 12, time 99 and hash "h", and "a|b" is left. An INI file's line has
  // no path, so nothing is left of it.
  FileState state;
  const size_t hashBar = text.rfind(L'|');
  const size_t timeBar = hashBar == std::wstring::npos ? hashBar : text.rfind(L'|', hashBar - 1);
  // With a bar at position 0, timeBar - 1 would wrap around and search the whole text again.
  const size_t sizeBar =
      timeBar == std::wstring::npos || timeBar == 0 ? std::wstring::npos : text.rfind(L'|', timeBar - 1);
  // With fewer than two bars the state stays empty. SnapshotFault refuses its empty hash later.
  if (timeBar == std::wstring::npos) return state;
  state.hash = text.substr(hashBar + 1);
  state.time = std::wcstoll(text.substr(timeBar + 1, hashBar - timeBar - 1).c_str(), nullptr, 10);
  const size_t start = sizeBar == std::wstring::npos ? 0 : sizeBar + 1;
  state.size = std::wcstoull(text.substr(start, timeBar - start).c_str(), nullptr, 10);
  text.erase(sizeBar == std::wstring::npos ? 0 : sizeBar);
  return state;
}

void AppendWatch(std::wstring& out, const Watch& watch) {
  const NameKind pathKind = watch.kind == WatchKind::kRegistry ? NameKind::kKey : NameKind::kFile;
  out += std::wstring(L"[") + NameOfKind(watch.kind) + L"]" + kEol + L"Path=" + Escaped(watch.path, pathKind) + kEol;
  if (watch.kind == WatchKind::kIni) {
    // For an INI file the "File" line alone says that it exists; the other kinds have "Exists=1".
    if (watch.exists) out += L"File=" + FileStateText(watch.file) + kEol;
  } else if (watch.exists) {
    out += std::wstring(L"Exists=1") + kEol;
  }
  for (const std::wstring& folder : watch.folders) out += L"Folder=" + Escaped(folder) + kEol;
  for (const std::wstring& skipped : watch.skipped) out += L"Skipped=" + Escaped(skipped) + kEol;
  for (const auto& [path, state] : watch.files) out += L"File=" + Escaped(path) + L"|" + FileStateText(state) + kEol;
  for (const auto& [key, values] : watch.keys) {
    // Written for a key without values too, so that the key itself is recorded.
    out += L"Key=" + Escaped(key, NameKind::kKey) + kEol;
    for (const auto& [name, value] : values) out += RegValueLine(name, value) + kEol;
  }
  out += kEol;
}

// Reads the lines of one watched thing, names as the file's version wrote
// them.
class WatchReader {
 public:
  WatchReader(Watch& watch, bool escaped) : watch_(watch), escaped_(escaped) {}

  void Read(const std::wstring& line) {
    std::wstring name;
    RegistryValue value;
    // Value lines have no field name, so they are tried before the line is cut at "=". One that
    // comes before any "Key" line goes to the watched key itself, as currentKey_ starts empty.
    if (ParseRegValueLine(line, name, value)) {
      watch_.keys[currentKey_][name] = value;
      return;
    }
    std::wstring rest = line;
    const std::wstring field = CutToken(rest, L"=");
    if (field == L"Path") {
      watch_.path = Name(rest, watch_.kind == WatchKind::kRegistry ? NameKind::kKey : NameKind::kFile);
    } else if (field == L"Exists") {
      watch_.exists = rest == L"1";
    } else if (field == L"Folder") {
      watch_.folders.insert(Name(rest));
    } else if (field == L"Skipped") {
      watch_.skipped.insert(Name(rest));
    } else if (field == L"Key") {
      currentKey_ = Name(rest, NameKind::kKey);
      // The subscript alone creates the entry, which keeps a key that has no values.
      watch_.keys[currentKey_];
    } else if (field == L"File" && watch_.kind == WatchKind::kIni) {
      watch_.exists = true;
      watch_.file = CutFileState(rest);
    } else if (field == L"File") {
      // The state must be cut off first; only then is `rest` the bare path that Name can read.
      const FileState state = CutFileState(rest);
      watch_.files[Name(rest)] = state;
    }
  }

 private:
  std::wstring Name(std::wstring written, NameKind kind = NameKind::kFile) const {
    // Must come before unescaping: a bare "\" becomes a separator, while "%5C" turns into a real
    // "\" afterwards and stays one.
    if (kind == NameKind::kFile && kNamesHoldBackslash) std::replace(written.begin(), written.end(), L'\\', kSep);
    return escaped_ ? Unescaped(written) : written;
  }

  Watch& watch_;
  bool escaped_;
  std::wstring currentKey_;
};

std::optional<Watch> ReadWatch(const TXIniDocument& doc, int32_t i, bool escaped) {
  const std::optional<WatchKind> kind = KindFromName(doc.GetSectionName(i));
  if (!kind) return std::nullopt;
  Watch watch;
  watch.kind = *kind;
  const TStringList& lines = *doc.SectionLines(i);
  WatchReader reader(watch, escaped);
  for (size_t j = 1; j < lines.size(); ++j) reader.Read(lines[j]);
  return watch;
}

}  // namespace

std::wstring SnapshotStoreFolder(const std::wstring& path) { return path + L".files" + kSep; }

// The name depends only on the hash, so files with equal bytes share one copy.
std::wstring StoredCopyPath(const std::wstring& path, const std::wstring& hash) {
  return SnapshotStoreFolder(path) + hash;
}

// `created` goes in unescaped and so must not hold a line break.
std::string FormatSnapshot(const Snapshot& snapshot) {
  std::wstring text = std::wstring(L"; Zarvo snapshot: the state that \"zarvo /capture\" compares with.") + kEol;
  text += std::wstring(L"[Snapshot]") + kEol + L"Created=" + snapshot.created + kEol + L"Version=" +
          IntToStr(kVersion) + kEol + kEol;
  for (const Watch& watch : snapshot.watches) AppendWatch(text, watch);
  return EncodeText(text, teUtf8);
}

std::optional<Snapshot> ParseSnapshot(std::string_view bytes) {
  TXIniDocument doc;
  doc.AutoSave = false;
  ParseXIniBytes(doc, bytes);
  const int32_t head = doc.FindSection(L"Snapshot");
  if (head < 0) return std::nullopt;
  Snapshot snapshot;
  doc.ReadValue(head, L"Created", snapshot.created);
  std::wstring version;
  doc.ReadValue(head, L"Version", version);
  // A file without a version counts as 1, and its names are taken as they stand, "%" included.
  const int32_t number = version.empty() ? 1 : ParseLeadingInteger(version);
  // A later version may write what this one would misread.
  if (number < 1 || number > kVersion) return std::nullopt;
  // Sections that name no kind of watch, [Snapshot] among them, give nothing and are passed over.
  for (int32_t i = 1; i <= doc.LastSectionIndex(); ++i)
    if (auto watch = ReadWatch(doc, i, number >= 2)) snapshot.watches.push_back(std::move(*watch));
  return snapshot;
}

}  // namespace zv
