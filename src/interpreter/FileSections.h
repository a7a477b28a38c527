#pragma once
// The f family: copy, move, update, append, delete, create and empty files,
// masks and folder trees. Every outcome is a log line.

#include "interpreter/SectionProcessor.h"

namespace zv {

// `command` is "f" with an optional operation letter; `rest` holds the
// source and target folder fields. Each line is "source|target" (with a
// letter in the command) or "source|letter|target".
void ProcessFileSection(SectionCall& call);

extern const SectionFamily kFileFamily;

// What an operation does to a path of its line, as far as the journal goes:
// a line may never remove, empty or write in it.
enum class PathReach { kReads, kWrites, kRemoves };

struct FileLine;

// One operation of a file line.
struct FileLineOperation {
  wchar_t letter;
  void (*run)(PresetRun& run, const FileLine& line);
  PathReach source;
  PathReach target;
  bool takesMask;  // the source field may hold wildcards
};
// The row of operation `letter`, or nullptr.
const FileLineOperation* FileLineOperationOf(wchar_t letter);

}  // namespace zv
