/*
 * Makes a uniquely named folder under the system's temporary directory and resolves the relative
 * paths of the other methods against it. The folder's path is kept as a wide string ending in a
 * separator and becomes a filesystem path only at the point of use, by way of UTF-8 off Windows.
 * The destructor removes the whole tree.
 */
#include "support/TempDir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/PathUtils.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace zv::test {
namespace {

std::wstring UniqueName() {
  // The counter keeps names apart within this process even when two calls read the same clock
  // value.
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return L"zarvo-test-" + std::to_wstring(now) + L"-" + std::to_wstring(counter++);
}

fs::path ToFsPath(const std::wstring& path) {
#ifdef _WIN32
  return fs::path(path);
#else
  return fs::path(WideToUtf8(path));
#endif
}

}  // namespace

TempDir::TempDir() {
  const fs::path dir = fs::temp_directory_path() / ToFsPath(UniqueName());
  fs::create_directories(dir);
#ifdef _WIN32
  path_ = dir.wstring();
#else
  path_ = Utf8ToWide(dir.string());
#endif
  path_ = IncludeTrailingSeparator(path_);
}

TempDir::~TempDir() {
  // Errors go into ec because a destructor must not throw; a failed step ends the loop, and
  // removal is still tried.
  std::error_code ec;
  // Read-only files would stop remove_all on Windows.
  for (auto it = fs::recursive_directory_iterator(ToFsPath(path_), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
  fs::remove_all(ToFsPath(path_), ec);
}

std::wstring TempDir::Path(std::wstring_view relative) const {
  std::wstring rel(relative);
  for (auto& c : rel)
    if (c == L'\\' || c == L'/') c = kSep;
  return path_ + rel;
}

void TempDir::WriteBytes(std::wstring_view relative, std::string_view bytes) const {
  const fs::path file = ToFsPath(Path(relative));
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::WriteText(std::wstring_view relative, std::wstring_view text) const {
  WriteBytes(relative, WideToUtf8(text));
}

std::string TempDir::ReadBytes(std::wstring_view relative) const {
  // A file that cannot be opened reads as an empty string, so Exists is what tells missing from
  // empty.
  std::ifstream in(ToFsPath(Path(relative)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::Exists(std::wstring_view relative) const { return fs::exists(ToFsPath(Path(relative))); }

void TempDir::MakeFolder(std::wstring_view relative) const { fs::create_directories(ToFsPath(Path(relative))); }

std::vector<std::wstring> TempDir::OtherSpellings(const std::wstring& name) const {
  MakeFolder(L"Sub");
  // The trailing separator goes first; otherwise the search below would stop at it and leave an
  // empty folder name.
  std::wstring folderName = path_.substr(0, path_.size() - 1);
  folderName = folderName.substr(folderName.find_last_of(L"\\/") + 1);
  return {L".\\" + name, L".\\.\\" + name, L"Sub\\..\\" + name, L"..\\" + folderName + L"\\" + name,
          L"Sub\\..\\.\\" + name};
}

}  // namespace zv::test
