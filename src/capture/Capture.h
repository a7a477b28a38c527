#pragma once
// "/snapshot=FILE what..." records the state of INI files, folders and
// registry keys; "/capture=FILE OUT.zv" compares their state now with it and
// writes OUT.zv, which turns the recorded state into the current one, and
// OUT.undo.zv, which turns it back. Files the presets copy lie beside them,
// in a folder named after each (OUT, OUT.undo).

#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "runner/StartUp.h"

namespace zv {

struct CaptureOutcome {
  bool ok = false;
  std::wstring message;  // what was done, or why it could not be
};

// With `dryRun` both read and check everything and write nothing.
CaptureOutcome TakeSnapshot(AppContext& app, const std::wstring& snapshotPath, const std::vector<std::wstring>& what,
                            bool dryRun = false);
// Writes nothing when it fails: the snapshot is checked (paths inside what
// it watched, its copies as recorded) before anything is compared.
CaptureOutcome CaptureChanges(AppContext& app, const std::wstring& snapshotPath, const std::wstring& presetPath,
                              bool dryRun = false);

// The two switches for the command line: the rest of it names what to
// record, or the preset to write.
std::vector<Switch> CaptureSwitches();

// "OUT.zv" gives "OUT.undo.zv".
std::wstring UndoPresetPath(const std::wstring& presetPath);

}  // namespace zv
