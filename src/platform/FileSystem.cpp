#include "platform/FileSystem.h"

#include "platform/Text.h"

namespace zv {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool FileSystem::MoveSingleFile(const std::wstring&, const std::wstring&) { return false; }

bool ListsBefore(const FolderEntry& a, const FolderEntry& b) {
  const int order = CompareNoCase(a.name, b.name);
  return order != 0 ? order < 0 : a.name < b.name;
}

std::vector<FolderEntry> ListFolder(FileSystem& files, const std::wstring& folder) {
  return files.TryListFolder(folder).value_or(std::vector<FolderEntry>{});
}

// The parent keeps its separator, so a drive ("C:\") or the root ("/") is
// looked up as a folder and found.
bool CreateFolderPath(FileSystem& files, const std::wstring& path) {
  if (path.empty()) return false;
  if (files.FolderExists(path)) return true;
  std::wstring trimmed = path;
  while (trimmed.size() > 1 && IsSeparator(trimmed.back())) trimmed.pop_back();
  const size_t slash = trimmed.find_last_of(L"\\/");
  if (slash != std::wstring::npos && slash > 0 && !CreateFolderPath(files, trimmed.substr(0, slash + 1))) return false;
  return files.CreateFolder(trimmed);
}

}  // namespace zv
