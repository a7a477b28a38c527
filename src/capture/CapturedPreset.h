#pragma once
// A preset as a capture builds it: a header comment, the [Configuration]
// a user edits, the command sections, and the files it copies from the
// folder beside it.

#include <string>
#include <vector>

namespace zv {

struct PresetSection {
  std::wstring name;
  std::vector<std::wstring> lines;
};

// A file the preset needs beside it: `source` is copied to `relative` below
// the preset's data folder.
struct PresetCopy {
  std::wstring source;
  std::wstring relative;
};

struct CapturedPreset {
  std::vector<std::wstring> header;  // comment lines, without their ";"
  std::vector<std::wstring> notes;   // what the commands could not express, for the header
  std::wstring name;
  std::wstring description;
  std::vector<PresetSection> sections;
  std::vector<PresetCopy> copies;
};

// Appends `section` unless it is a command with lines that got none.
void AddSectionIfUsed(std::vector<PresetSection>& sections, PresetSection section, bool needsLines = true);

// The preset file: UTF-8 with a mark, CR LF.
std::string FormatPreset(const CapturedPreset& preset);
// The sections alone, as FormatPreset writes them.
std::string FormatSections(const std::vector<PresetSection>& sections);

}  // namespace zv
