#pragma once
// What the changes view shows: the report of what a preset would change,
// then the log of that dry run, as rich text in a fixed-pitch font, each
// line in the colour of what it is.

#include <string>
#include <string_view>
#include <vector>

#include "runner/AppliedState.h"

namespace zv {

enum class ChangeLineKind {
  kTitle,     // "Changes:" or "No changes."
  kFileHead,  // "--- path" or "+++ path" before a file's hunks
  kHunkHead,  // "@@ -a,b +c,d @@"
  kSame,      // a hunk's context line
  kRemoved,   // a removed line or an old registry value
  kAdded,     // an added line or a new registry value
  kKeyHead,   // "[key]" or "[-key]" of a registry change
  kPlain,     // any other change: a file made or deleted, a process
};

struct ChangeLine {
  std::wstring_view text;
  ChangeLineKind kind;
};

// The lines of a report (FormatChangeReport), each with its kind. A hunk's
// lines are counted from its head, so a removed line that begins with "--"
// is not taken for a file head.
std::vector<ChangeLine> ChangeReportLines(std::wstring_view report);

// RTF: the report with removed lines red, added green, hunk heads blue,
// the title, file and key heads bold; then the log in grey.
std::string ChangesViewRtf(const TPresetCheck& check);

}  // namespace zv
