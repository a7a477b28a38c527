// The floor of a window on a big catalogue: the least any program must do
// to show it, which is reading every file below the catalogue's folder once
// (FindFirstFileW, CreateFileW, ReadFile), and nothing else.
//   zarvo_read_presets.exe FOLDER
// Prints the number of files and bytes read.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Totals {
  unsigned long long files = 0, bytes = 0;
};

void ReadFileOnce(const std::wstring& path, Totals& totals) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  static std::vector<char> buffer(1 << 16);
  DWORD got = 0;
  while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0)
    totals.bytes += got;
  CloseHandle(file);
  ++totals.files;
}

void ReadFolder(const std::wstring& folder, Totals& totals) {
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ReadFolder(path, totals);
    } else {
      ReadFileOnce(path, totals);
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: zarvo_read_presets FOLDER\n", stderr);
    return 2;
  }
  Totals totals;
  ReadFolder(argv[1], totals);
  std::printf("%llu files, %llu bytes\n", totals.files, totals.bytes);
  return totals.files > 0 ? 0 : 1;
}
