#pragma once
// A fresh folder per test, removed with everything in it afterwards.

#include <string>
#include <string_view>
#include <vector>

namespace zv::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending with the host separator.
  const std::wstring& path() const { return path_; }
  // path() + relative, with '\' turned into the host separator.
  std::wstring Path(std::wstring_view relative) const;

  // Writes raw bytes, creating missing folders.
  void WriteBytes(std::wstring_view relative, std::string_view bytes) const;
  // Writes text as UTF-8 without a mark.
  void WriteText(std::wstring_view relative, std::wstring_view text) const;
  std::string ReadBytes(std::wstring_view relative) const;
  bool Exists(std::wstring_view relative) const;
  void MakeFolder(std::wstring_view relative) const;
  // Relative paths, as presets write them, that name `name` in this folder
  // through "." and ".." (by way of a folder Sub, which this makes).
  std::vector<std::wstring> OtherSpellings(const std::wstring& name) const;

 private:
  std::wstring path_;
};

}  // namespace zv::test
