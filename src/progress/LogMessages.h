#pragma once
// The numbered texts of the progress log. A language file may replace any of
// them; the English defaults are built in.

#include <array>
#include <string>

namespace zv {

inline constexpr int kLogMessageCount = 23;
using TLogMessages = std::array<std::wstring, kLogMessageCount>;

// Names for the numbers the engine writes.
enum LogMessage : int {
  lmCompleted = 0,
  lmApplyingPreset = 1,
  lmOwnSections = 2,
  lmPresetApplied = 3,
  lmErrorReadingPreset = 4,
  lmNoTypeOfSection = 5,
  lmNotImplemented = 6,
  lmNoFileName = 7,
  lmNoSectionName = 8,
  lmNoNewName = 9,
  lmProcessNotCompleted = 10,
  lmTerminatingProcess = 11,
  lmWrongArguments = 12,
  lmFileExisted = 13,
  lmFolderExisted = 14,
  lmForbiddenSection = 15,
  lmNoAction = 16,
  lmActionFailed = 17,
  lmProcessNotFound = 18,
  lmFailedToCreateProcess = 19,
  lmNoKeyName = 20,
  lmNoParamName = 21,
  lmNoNewRegistryName = 22,
};

const TLogMessages& DefaultLogMessages();

// Replaces the first "%s" of the pattern with `argument`, keeping every
// character of it (a '%' in the argument is not read as a format).
std::wstring FormatLogMessage(const std::wstring& pattern, const std::wstring& argument);

}  // namespace zv
