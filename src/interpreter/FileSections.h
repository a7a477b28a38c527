#pragma once
// The f family: copy, move, update, append, delete, create and empty files,
// masks and folder trees. Every outcome is a log line.

#include "interpreter/SectionProcessor.h"

namespace zv {

// `command` is "f" with an optional operation letter; `rest` holds the
// source and target folder fields. Each line is "source|target" (with a
// letter in the command) or "source|letter|target".
void ProcessFileSection(SectionCall& call);

// What each operation does to the paths of its line, as far as the journal
// goes: a line may never remove, empty or write in it.
enum class PathReach { kReads, kWrites, kRemoves };
struct LineReach {
  wchar_t letter;
  PathReach source;
  PathReach target;
};
// The row of operation `letter`, or nullptr.
const LineReach* LineReachOf(wchar_t letter);

}  // namespace zv
