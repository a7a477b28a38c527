#pragma once
// Recording a preset from the window: what to watch (typed one a line, or
// taken from the paths the category's presets already name), the name the
// new preset gets, and the steps start, finish and cancel over the snapshot
// and capture of the command line. The snapshot lives in a folder of its own
// in the user's temporary folder, never in the catalogue, and goes with the
// recording.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "capture/Capture.h"
#include "config/Catalogue.h"
#include "interpreter/AppContext.h"
#include "lang/Language.h"
#include "windowrules/MainWindowRules.h"

namespace zv {

// The folder a preset recorded on a node goes to: the category's own, or
// the free presets folder for the free presets node.
std::wstring RecordFolder(NodeKind kind, const std::wstring& categoryFolder, const std::wstring& freePresetsFolder);

// The INI files, folders (with a separator) and registry keys the sections
// of the node's presets name, each once (letter case ignored), in the order
// the presets and their sections name them: the presets of the category
// for a category, the free presets of `lists` for the free presets node.
// Paths are whole: %NAME% expanded, relative ones taken below the preset's
// default folder; a path that still holds "%" is left out.
std::vector<std::wstring> RecordSuggestions(const HostContext& host, NodeKind kind,
                                            const std::shared_ptr<TCategoryInfo>& category,
                                            const TCatalogueLists& lists);

// What the lines of the watch box name: blanks around a line and empty
// lines dropped, %NAME% expanded, each thing once. A line that is neither a
// registry key (HKEY_CURRENT_USER\...) nor a whole path goes to `notWhole`:
// the window has no current folder a user would know.
struct TWatchList {
  std::vector<std::wstring> entries;
  std::vector<std::wstring> notWhole;
};
TWatchList ParseWatchList(std::wstring_view text, const Environment& env);
// The box's text with `path` as a line of its own at the end, or as it was
// when a line names it already.
std::wstring WithWatchLine(const std::wstring& text, const std::wstring& path);

// "Recorded 2026-12-16 14.05": the default name, from the local time.
struct TLocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
std::wstring DefaultRecordName(const TLocalTime& time);

// Why a typed name cannot be the new preset's, when it cannot.
enum class RecordNameFault {
  kNone,
  kEmpty,
  // A character no file name may hold, or one the file commands of the
  // capture read ("%"), a control character, a "." or blank at either end
  // (a leading "." hides the preset from the catalogue, Windows drops a
  // trailing one).
  kBadCharacter,
  kReservedName,  // CON, NUL, COM1 ...: a device on Windows
  // The preset, its undo preset or the folder of either's copies is there
  // already: a recording never writes over what a user has.
  kTaken,
};
struct TRecordName {
  RecordNameFault fault = RecordNameFault::kNone;
  std::wstring presetPath;  // folder + name + ".zv", when there is no fault
};
// `typed` with blanks at either end and a ".zv" at its end dropped.
TRecordName CheckRecordName(FileSystem& files, const std::wstring& folder, std::wstring_view typed);
// `base`, or the first of "base (2)", "base (3)" ... that is free in `folder`.
std::wstring FreeRecordName(FileSystem& files, const std::wstring& folder, const std::wstring& base);
// The characters kBadCharacter refuses anywhere in a name, for the message.
std::wstring_view RecordNameBadCharacters();

// What the window says of a watch list it cannot start with (nothing to
// watch, lines that are not whole), or nothing when it can.
std::wstring WatchListProblem(const TLanguage& language, const TWatchList& list);
// What the window says of a name it refuses; `typed` as the user typed it.
std::wstring RecordNameProblem(const TLanguage& language, RecordNameFault fault, std::wstring_view typed);
// A failed start or finish for a message box: `lead`, a blank line and the
// lines of the outcome without the "zarvo: " they begin with.
std::wstring RecordFailureText(const std::wstring& lead, const std::wstring& outcome);

// One recording: the snapshot taken by Start in a folder of its own below
// `tempFolder` (empty: Start fails), compared by Finish, removed by Finish,
// Cancel or the end of the object, whichever comes first.
class TRecording {
 public:
  enum class Step { kChoosing, kWatching, kFinished };

  TRecording(AppContext& app, std::wstring tempFolder);
  ~TRecording();
  TRecording(const TRecording&) = delete;
  TRecording& operator=(const TRecording&) = delete;

  // Takes the snapshot of `what` (as /snapshot does); a snapshot that fails
  // leaves nothing behind and the step as it was.
  CaptureOutcome Start(const std::vector<std::wstring>& what);
  // Writes the preset and its undo preset (as /capture does); a capture
  // that fails writes nothing and keeps the snapshot for another try.
  CaptureOutcome Finish(const std::wstring& presetPath);
  // Removes the snapshot and its copies; the recording can start again.
  void Cancel();

  Step CurrentStep() const { return step_; }
  // The folder of the snapshot; empty when there is none.
  const std::wstring& SnapshotFolder() const { return folder_; }

 private:
  bool MakeFolder();
  void RemoveFolder();

  AppContext& app_;
  std::wstring tempFolder_;
  std::wstring folder_;
  Step step_ = Step::kChoosing;
};

}  // namespace zv
