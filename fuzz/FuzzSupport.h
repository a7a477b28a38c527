#pragma once
// What the fuzz targets share: turning input bytes into text, checks that
// abort (so libFuzzer keeps the input), comparing documents, and the
// throw-away folder the preset target works in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/XIniFile.h"

namespace zv::fuzz {

std::string_view BytesOf(const uint8_t* data, size_t size);
// The bytes read as UTF-8 (a byte that is not becomes one escape character).
std::wstring TextOf(std::string_view bytes);

// Prints `what` and aborts when `condition` is false.
void Require(bool condition, const char* what);

TStringList LinesOf(const TXIniSection& section);
// Same section names and lines, in the same order.
bool SameSections(const TXIniDocument& a, const TXIniDocument& b);

// A fresh folder under $TMPDIR for one fuzz target, removed at exit, holding
// a copy of the demo catalogue's sandbox again before every input.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::wstring& Folder() const { return folder_; }  // ends with '/'
  void Reset() const;

 private:
  std::wstring folder_;
  struct File {
    std::string relative;
    std::string bytes;
  };
  std::vector<File> files_;
};

// Lets this process (and what it starts) reach no file but those beneath
// the sandbox and, for what libFuzzer does there, the folders it works in
// (the working folder and the paths on its command line, `args`), with
// Linux Landlock. Keep the sandbox's TMPDIR out of those folders, or a
// relative path from the sandbox reaches them. Things the
// process would otherwise load later (the case-mapping locale, the
// sanitizers' symbolizer) are loaded first. Aborts when Landlock is missing:
// a preset could otherwise change any file of the machine.
void ConfineTo(const Sandbox& sandbox, const std::vector<std::string>& args);

}  // namespace zv::fuzz
