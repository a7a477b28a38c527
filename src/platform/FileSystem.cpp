/*
 * Holds default behaviour for file systems that don't override it, and helpers that work only
 * through the interface's own calls, so a wrapper sees each step.
 */
#include "platform/FileSystem.h"

#include "platform/Text.h"

namespace zv {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool FileSystem::MoveSingleFile(const std::wstring&, const std::wstring&) { return false; }

namespace {

class AppendFileByPath : public AppendFile {
 public:
  AppendFileByPath(FileSystem& files, std::wstring path) : files_(files), path_(std::move(path)) {}
  bool Append(std::string_view bytes) override { return files_.AppendToFile(path_, bytes); }

 private:
  // A reference, so the file system must outlive the append object.
  FileSystem& files_;
  std::wstring path_;
};

}  // namespace

std::unique_ptr<AppendFile> FileSystem::OpenAppendFile(const std::wstring& path) {
  // Appending nothing creates a missing file and shows at once whether the path can be written.
  if (!AppendToFile(path, {})) return nullptr;
  return std::make_unique<AppendFileByPath>(*this, path);
}

bool ListsBefore(const FolderEntry& a, const FolderEntry& b) {
  const int order = CompareNoCase(a.name, b.name);
  // Names differing only in case still get a fixed order: "A.txt" comes before "a.txt".
  return order != 0 ? order < 0 : a.name < b.name;
}

// An empty lock rather than null, which would mean the wait ran out.
std::unique_ptr<FileLock> FileSystem::LockForChange(const std::wstring&) { return std::make_unique<FileLock>(); }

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
  // For "/a/b" this first makes "/a/"; there the slash is at 0, which ends the recursion.
  if (slash != std::wstring::npos && slash > 0 && !CreateFolderPath(files, trimmed.substr(0, slash + 1))) return false;
  return files.CreateFolder(trimmed);
}

}  // namespace zv
