/*
 * Holds the English log texts and puts an argument into one of them. The texts are found by
 * position, so their order has to follow the LogMessage enum.
 */
#include "progress/LogMessages.h"

namespace zv {

const TLogMessages& DefaultLogMessages() {
  // Built once, on the first call, so the returned reference stays valid afterwards. A text left
  // out here would still compile: the later ones would move up and the last would be empty.
  static const TLogMessages messages = {
      L"Completed",
      L" > Applying preset \"%s\".",
      L" > Own sections of preset \"%s\".",
      L" > Preset \"%s\" is applied.",
      L" >! ERROR READING PRESET \"%s\" !<",
      L">>! ERROR: NO TYPE OF SECTION !<<",
      L">>! NOT EMPLIMENTED !<<",
      L">>! ERROR: NO FILE NAME !<<",
      L">>! ERROR: NO SECTION NAME !<<",
      L">>! ERROR: NO NEW NAME FOR \"%s\" !<<",
      L" > Failed to properly complete the process.",
      L" > Terminating the process.",
      L">>! WRONG ARGUMENTS: \"%s\" !<<",
      L" > File \"%s\" existed and wasn't replaced.",
      L" > Folder \"%s\" existed and wasn't replaced.",
      L">> FORBIDDEN TYPE OF SECTION <<",
      L">>! NO ACTION: \"%s\" !<<",
      L"Action failed on \"%s\"",
      L"Process \"%s\" not found",
      L"Failed to create process \"%s\"",
      L">>! ERROR: NO KEY NAME !<<",
      L">>! ERROR: NO PARAM NAME !<<",
      L">>! ERROR: NO NEW NAME !<<",
  };
  return messages;
}

std::wstring FormatLogMessage(const std::wstring& pattern, const std::wstring& argument) {
  const size_t at = pattern.find(L"%s");
  // A pattern without "%s" is returned as it is and the argument is dropped.
  if (at == std::wstring::npos) return pattern;
  return pattern.substr(0, at) + argument + pattern.substr(at + 2);
}

}  // namespace zv
