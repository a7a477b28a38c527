#pragma once
// The single entry point of every command: section headers, directives, the
// forbidden test and the dispatch to the command families.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "interpreter/PresetRun.h"

namespace zv {

// Runs one command. `name` is the section name as written (or one line of an
// action list); `lines` its body lines; relative paths resolve against
// `defaultDirectory` (ends with a separator); `defaultFile` stands in for an
// empty file field. Problems become log lines; nothing is thrown.
void ProcessSection(PresetRun& run, const std::wstring& name, const TStringList& lines,
                    const std::wstring& defaultDirectory, const std::wstring& defaultFile);

// What a command family receives: the run, the section command, the rest of
// the name after it (the argument fields, cut by the family as it reads
// them), the lines and the two defaults.
struct SectionCall {
  PresetRun& run;
  const std::wstring& command;
  std::wstring rest;
  const TStringList& lines;
  const std::wstring& defaultDirectory;
  const std::wstring& defaultFile;

  AppContext& app() const { return run.app; }
};

using FamilyHandler = void (*)(SectionCall& call);

// One operation of a command family, as the processor runs it and the
// preset checker reads it.
struct SectionOperation {
  std::wstring_view name;  // what follows the family's letter: "m", "es", "include"; "" for nothing
  FamilyHandler run;
  // The "|" fields its section names have, the command included; 0: the
  // family's; kRestIsOneField: the last one takes the rest, "|" included.
  size_t fields = 0;
};
inline constexpr size_t kRestIsOneField = SIZE_MAX;

// A command family: the first letter of its commands and its operations.
struct SectionFamily {
  wchar_t letter;
  std::span<const SectionOperation> operations;
  FamilyHandler other;  // runs a command of the family that no operation has
  size_t fields;        // the "|" fields its section names have, the command included
  bool namesOne;        // the first argument field names one file, program or key: no wildcard
  bool wholeNames;      // an operation is named by all the letters after the family's, not its first ones
};

// The families the processor runs, and the one of `letter` or nullptr.
std::span<const SectionFamily* const> SectionFamilies();
const SectionFamily* FamilyOf(wchar_t letter);

// The operation that `command` (the family's letter included) names, or nullptr.
const SectionOperation* OperationOf(const SectionFamily& family, std::wstring_view command);

// The fields of the command's section names.
size_t FieldsOf(const SectionFamily& family, const SectionOperation* operation);

// Cuts the next "|"-separated argument field off `rest`.
std::wstring CutField(std::wstring& rest);

// The file field of the i, I and p families: cuts it off `rest`, expands
// %NAME%, puts defaultDirectory in front of a relative path, or takes
// defaultFile when the field is empty. Logs message 7 and returns false when
// both are empty.
bool CutFileField(AppContext& app, std::wstring& rest, const std::wstring& defaultDirectory,
                  const std::wstring& defaultFile, std::wstring& file);

// The file an "#include" names by `field`: %NAME% expanded, and a relative
// path taken from the folder of `presetPath`, the preset being applied, also
// when an included file holds the directive. The preset checker resolves
// with it too, so it reads what a run would.
std::wstring ResolveIncludePath(AppContext& app, std::wstring field, const std::wstring& presetPath);

// The path with the file system's identity of what it names.
IncludeFile IdentifyFile(FileSystem& files, std::wstring path);

// By the file system's identity, so that other spellings of a path, links
// and ".." all name the same file; by the path only where either has none.
bool SameFile(const IncludeFile& a, const IncludeFile& b);

}  // namespace zv
