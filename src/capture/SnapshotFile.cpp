#include "capture/SnapshotFile.h"

#include <cwchar>

#include "engine/Registry.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/XIniFile.h"
#include "platform/RegFileFormat.h"

namespace zv {
namespace {

constexpr wchar_t kEol[] = L"\r\n";

struct KindName {
  WatchKind kind;
  const wchar_t* name;
};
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

std::wstring FileStateText(const FileState& state) {
  return IntToStr(static_cast<int64_t>(state.size)) + L"|" + IntToStr(state.time) + L"|" + state.hash;
}

// "size|time|hash" at the end of `text`; what comes before is left in it.
FileState CutFileState(std::wstring& text) {
  FileState state;
  const size_t hashBar = text.rfind(L'|');
  const size_t timeBar = hashBar == std::wstring::npos ? hashBar : text.rfind(L'|', hashBar - 1);
  const size_t sizeBar =
      timeBar == std::wstring::npos || timeBar == 0 ? std::wstring::npos : text.rfind(L'|', timeBar - 1);
  if (timeBar == std::wstring::npos) return state;
  state.hash = text.substr(hashBar + 1);
  state.time = std::wcstoll(text.substr(timeBar + 1, hashBar - timeBar - 1).c_str(), nullptr, 10);
  const size_t start = sizeBar == std::wstring::npos ? 0 : sizeBar + 1;
  state.size = std::wcstoull(text.substr(start, timeBar - start).c_str(), nullptr, 10);
  text.erase(sizeBar == std::wstring::npos ? 0 : sizeBar);
  return state;
}

void AppendWatch(std::wstring& out, const Watch& watch) {
  out += std::wstring(L"[") + NameOfKind(watch.kind) + L"]" + kEol + L"Path=" + watch.path + kEol;
  if (watch.kind == WatchKind::kIni) {
    if (watch.exists) out += L"File=" + FileStateText(watch.file) + kEol;
  } else if (watch.exists) {
    out += std::wstring(L"Exists=1") + kEol;
  }
  for (const std::wstring& folder : watch.folders) out += L"Folder=" + folder + kEol;
  for (const auto& [path, state] : watch.files) out += L"File=" + path + L"|" + FileStateText(state) + kEol;
  for (const auto& [key, values] : watch.keys) {
    out += L"Key=" + key + kEol;
    for (const auto& [name, value] : values) out += RegValueLine(name, value) + kEol;
  }
  out += kEol;
}

void ReadWatchLine(Watch& watch, const std::wstring& line, std::wstring& currentKey) {
  std::wstring name;
  RegistryValue value;
  if (ParseRegValueLine(line, name, value)) {
    watch.keys[currentKey][name] = value;
    return;
  }
  std::wstring rest = line;
  const std::wstring field = CutToken(rest, L"=");
  if (field == L"Path") {
    watch.path = rest;
  } else if (field == L"Exists") {
    watch.exists = rest == L"1";
  } else if (field == L"Folder") {
    watch.folders.insert(rest);
  } else if (field == L"Key") {
    currentKey = rest;
    watch.keys[currentKey];
  } else if (field == L"File" && watch.kind == WatchKind::kIni) {
    watch.exists = true;
    watch.file = CutFileState(rest);
  } else if (field == L"File") {
    const FileState state = CutFileState(rest);
    watch.files[rest] = state;
  }
}

std::optional<Watch> ReadWatch(const TXIniDocument& doc, int32_t i) {
  const std::optional<WatchKind> kind = KindFromName(doc.GetSectionName(i));
  if (!kind) return std::nullopt;
  Watch watch;
  watch.kind = *kind;
  const TStringList& lines = *doc.SectionLines(i);
  std::wstring currentKey;
  for (size_t j = 1; j < lines.size(); ++j) ReadWatchLine(watch, lines[j], currentKey);
  return watch;
}

}  // namespace

std::wstring SnapshotStoreFolder(const std::wstring& path) { return path + L".files" + kSep; }

std::wstring StoredCopyPath(const std::wstring& path, const std::wstring& hash) {
  return SnapshotStoreFolder(path) + hash;
}

std::string FormatSnapshot(const Snapshot& snapshot) {
  std::wstring text = std::wstring(L"; Zarvo snapshot: the state that \"zarvo /capture\" compares with.") + kEol;
  text += std::wstring(L"[Snapshot]") + kEol + L"Created=" + snapshot.created + kEol + kEol;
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
  for (int32_t i = 1; i <= doc.LastSectionIndex(); ++i)
    if (auto watch = ReadWatch(doc, i)) snapshot.watches.push_back(std::move(*watch));
  return snapshot;
}

}  // namespace zv
