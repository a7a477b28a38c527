#include "capture/Capture.h"

#include <set>

#include "capture/FolderCapture.h"
#include "capture/IniCapture.h"
#include "capture/PresetFiles.h"
#include "capture/RegistryCapture.h"
#include "capture/SnapshotCheck.h"
#include "capture/SnapshotFile.h"
#include "interpreter/Registry.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Text.h"

namespace zv {
namespace {

std::wstring NowText() { return UtcTimeText(SystemClock().UtcSeconds(), TimeOfDay::kMinutes); }

std::wstring WithoutPresetExtension(const std::wstring& path) {
  return AsciiLowerCase(path).ends_with(L".zv") ? path.substr(0, path.size() - 3) : path;
}

const wchar_t* KindText(WatchKind kind) {
  switch (kind) {
    case WatchKind::kIni:
      return L"INI file";
    case WatchKind::kFolder:
      return L"folder";
    case WatchKind::kRegistry:
      return L"registry key";
  }
  return L"";
}

// Written beside its place and renamed into it, without waiting for the
// disk: thousands of small files must not each wait for a flush. A copy
// that a crash left short does not match its hash, which the capture checks.
bool StoreCopy(FileSystem& files, const std::wstring& path, std::string_view bytes) {
  const std::wstring part = path + L".part";
  files.DeleteSingleFile(part);
  if (files.AppendToFile(part, bytes) && files.MoveSingleFile(part, path)) return true;
  files.DeleteSingleFile(part);
  return files.FileExists(path);
}

// The key path with its root written one way, for comparing.
std::wstring KeyForComparing(const std::wstring& path) {
  const size_t sep = path.find(L'\\');
  return std::to_wstring(RootKeyFromName(std::wstring_view(path).substr(0, sep))) + path.substr(sep);
}

// Whether `inner` is `outer` or lies inside it, so that the changes of
// `inner` are among those of `outer`.
bool Covers(const Watch& outer, const Watch& inner) {
  if ((outer.kind == WatchKind::kRegistry) != (inner.kind == WatchKind::kRegistry)) return false;
  if (inner.kind == WatchKind::kRegistry) {
    const std::wstring a = KeyForComparing(outer.path), b = KeyForComparing(inner.path);
    return SameTextNoCase(a, b) || (b.size() > a.size() && b[a.size()] == L'\\' &&
                                    SameTextNoCase(std::wstring_view(b).substr(0, a.size()), a));
  }
  return outer.path == inner.path || (outer.kind == WatchKind::kFolder && inner.path.starts_with(outer.path));
}

bool SameFile(const Watch& a, const Watch& b) {
  return a.exists == b.exists && (!a.exists || (a.file.size == b.file.size && a.file.hash == b.file.hash));
}

// One side of a comparison: a state and where the bytes of its files are.
struct Side {
  const Watch& watch;
  CopySource sourceOf;
};

// One preset being built, and the folder of the files it copies.
struct PresetPlan {
  std::wstring path;
  CapturedPreset preset;
  std::wstring DataFolder() const { return WithoutPresetExtension(path) + kSep; }
};

// The paths that could not be read, each told once however many watches
// or sides of a capture meet it.
class UnreadablePaths {
 public:
  void Add(const std::wstring& path) {
    if (paths_.insert(path).second) text_ += L"zarvo: cannot read " + path + L"\n";
  }
  const std::wstring& Text() const { return text_; }

 private:
  std::set<std::wstring> paths_;
  std::wstring text_;
};

class CaptureRun {
 public:
  CaptureRun(AppContext& app, const std::wstring& snapshotPath, Snapshot snapshot, const std::wstring& presetPath)
      : app_(app),
        files_(app.Host.files()),
        snapshotPath_(snapshotPath),
        snapshot_(std::move(snapshot)),
        names_(app.Host.env(), app.Host.programFolder),
        forward_{presetPath, {}},
        undo_{UndoPresetPath(presetPath), {}} {}

  CaptureOutcome Run(bool dryRun) {
    const CopySource recorded = [this](const std::wstring&, const FileState& state) {
      return StoredCopyPath(snapshotPath_, state.hash);
    };
    const CopySource current = [](const std::wstring& path, const FileState&) { return path; };
    for (size_t k = 0; k < snapshot_.watches.size(); ++k) {
      if (Covered(k)) continue;
      const Watch& then = snapshot_.watches[k];
      Watch now;
      now.kind = then.kind;
      now.path = then.path;
      for (const std::wstring& path : ReadWatchState(files_, app_.Services.registry, now, nullptr))
        unreadable_.Add(path);
      AddChanges(forward_, k, {then, recorded}, {now, current});
      AddChanges(undo_, k, {now, current}, {then, recorded});
    }
    problems_ += unreadable_.Text();
    DescribeForward();
    DescribeUndo();
    if (!problems_.empty()) return {false, problems_ + L"zarvo: nothing was written\n"};
    const std::wstring written = forward_.path + L" and " + undo_.path;
    if (dryRun) return {true, L"zarvo: would write " + written + L" (a dry run writes nothing)\n"};
    const std::wstring failed = WritePresetFiles(files_, WithoutPresetExtension(forward_.path) + L".zvpart" + kSep,
                                                 {Files(forward_), Files(undo_)});
    if (!failed.empty()) return {false, failed};
    return {true, L"zarvo: wrote " + written + L"\n"};
  }

 private:
  // A thing watched twice, or inside another watched folder or key, is
  // captured once, with the first of them or the one outside.
  bool Covered(size_t k) const {
    const std::vector<Watch>& watches = snapshot_.watches;
    for (size_t j = 0; j < watches.size(); ++j)
      if (j != k && Covers(watches[j], watches[k]) && (j < k || !Covers(watches[k], watches[j]))) return true;
    return false;
  }

  void AddChanges(PresetPlan& plan, size_t k, const Side& before, const Side& after) {
    const DataFolder data{plan.DataFolder() + IntToStr(static_cast<int64_t>(k + 1)) + kSep,
                          IntToStr(static_cast<int64_t>(k + 1)) + kSep};
    switch (after.watch.kind) {
      case WatchKind::kIni:
        AddIniChanges(plan, data, before, after);
        break;
      case WatchKind::kFolder:
        AddFolderChanges(before.watch, after.watch, names_, data, after.sourceOf, plan.preset);
        break;
      case WatchKind::kRegistry:
        AddRegistryChanges(before.watch, after.watch, plan.preset);
        break;
    }
  }

  void AddIniChanges(PresetPlan& plan, const DataFolder& data, const Side& before, const Side& after) {
    const std::wstring& path = after.watch.path;
    if (SameFile(before.watch, after.watch) || !CanName(path, names_, plan.preset)) return;
    if (!after.watch.exists) return AddFileDeletion(path, names_, plan.preset);
    std::optional<std::string> old;
    if (before.watch.exists && !(old = Bytes(before.sourceOf(path, before.watch.file)))) return;
    const std::optional<std::string> wanted = Bytes(after.sourceOf(path, after.watch.file));
    if (!wanted) return;
    // The shortest commands first; then sections rewritten whole.
    for (const IniDetail detail : {IniDetail::kKeys, IniDetail::kRewriteSections}) {
      std::vector<PresetSection> sections = IniChangeSections(old, *wanted, names_.Name(path), detail);
      if (!ReplayGives(app_, path, old, *wanted, sections, app_.Host.programFolder)) continue;
      for (PresetSection& section : sections) plan.preset.sections.push_back(std::move(section));
      return;
    }
    plan.preset.notes.push_back(Shown(names_.Name(path)) +
                                L" changed in ways the INI commands cannot write: the whole file is copied.");
    AddWholeFileCopy(path, after.watch.file, names_, data, after.sourceOf, plan.preset);
  }

  std::optional<std::string> Bytes(const std::wstring& path) {
    std::string bytes;
    if (files_.ReadWholeFile(path, bytes) == ReadResult::kOk) return bytes;
    unreadable_.Add(path);
    return std::nullopt;
  }

  std::vector<std::wstring> WatchedLines() const {
    std::vector<std::wstring> lines;
    for (const Watch& watch : snapshot_.watches)
      lines.push_back(std::wstring(L"  ") + KindText(watch.kind) + L" " +
                      Shown(watch.kind == WatchKind::kRegistry ? watch.path : names_.Name(watch.path)));
    return lines;
  }

  // For a Description value, where "\n" starts a line and "\\" is one "\".
  std::wstring WatchedDescription() const {
    std::wstring text;
    for (const std::wstring& line : WatchedLines()) {
      text += L"\\n";
      for (const wchar_t c : line) text += c == L'\\' ? L"\\\\" : std::wstring(1, c);
    }
    return text;
  }

  void Describe(PresetPlan& plan, std::vector<std::wstring> header) {
    header.push_back(L"What the snapshot watches:");
    for (std::wstring& line : WatchedLines()) header.push_back(std::move(line));
    for (const std::wstring& note : plan.preset.notes) header.push_back(note);
    if (!plan.preset.copies.empty())
      header.push_back(L"The files it copies lie in the folder \"" +
                       LastPathComponent(WithoutPresetExtension(plan.path)) + L"\" beside it.");
    plan.preset.header = std::move(header);
  }

  void DescribeForward() {
    const std::wstring undoName = LastPathComponent(undo_.path);
    Describe(forward_, {L"Captured by zarvo /capture on " + now_ + L".",
                        L"It turns the state recorded in the snapshot " + LastPathComponent(snapshotPath_) + L" (" +
                            snapshot_.created + L") into the state found on " + now_ + L";",
                        undoName + L" turns it back."});
    forward_.preset.name = LastPathComponent(WithoutPresetExtension(forward_.path));
    forward_.preset.description = L"The changes captured on " + now_ + L" in:" + WatchedDescription();
  }

  void DescribeUndo() {
    const std::wstring forwardName = LastPathComponent(forward_.path);
    Describe(undo_, {L"Captured by zarvo /capture on " + now_ + L": the undo of " + forwardName + L".",
                     L"It turns the state found on " + now_ + L" back into the one recorded in the snapshot " +
                         LastPathComponent(snapshotPath_) + L" (" + snapshot_.created + L")."});
    undo_.preset.name = forward_.preset.name + L" (undo)";
    undo_.preset.description = L"Puts back the state recorded on " + snapshot_.created + L" in:" + WatchedDescription();
  }

  static PresetFile Files(const PresetPlan& plan) {
    return {plan.path, FormatPreset(plan.preset), plan.DataFolder(), plan.preset.copies};
  }

  AppContext& app_;
  FileSystem& files_;
  std::wstring snapshotPath_;
  Snapshot snapshot_;
  PresetPathNamer names_;
  PresetPlan forward_, undo_;
  std::wstring now_ = NowText();
  UnreadablePaths unreadable_;
  std::wstring problems_;
};

}  // namespace

std::wstring UndoPresetPath(const std::wstring& presetPath) { return WithoutPresetExtension(presetPath) + L".undo.zv"; }

CaptureOutcome TakeSnapshot(AppContext& app, const std::wstring& snapshotPath, const std::vector<std::wstring>& what,
                            bool dryRun) {
  if (what.empty()) return {false, L"zarvo: /snapshot needs the INI files, folders or registry keys to watch\n"};
  FileSystem& files = app.Host.files();
  const std::wstring store = SnapshotStoreFolder(snapshotPath);
  bool stored = dryRun || CreateFolderPath(files, store);
  const FileBytesSink keep = [&](const std::wstring& hash, std::string_view bytes) {
    if (!dryRun && !files.FileExists(store + hash)) stored = StoreCopy(files, store + hash, bytes) && stored;
  };
  Snapshot snapshot{NowText(), {}};
  UnreadablePaths unreadable;
  for (const std::wstring& argument : what) {
    Watch watch = WatchFromArgument(files, app.Host.currentFolder, argument);
    for (const std::wstring& path : ReadWatchState(files, app.Services.registry, watch, keep)) unreadable.Add(path);
    snapshot.watches.push_back(std::move(watch));
  }
  if (!unreadable.Text().empty()) return {false, unreadable.Text()};
  if (dryRun) return {true, L"zarvo: would write the snapshot " + snapshotPath + L" (a dry run writes nothing)\n"};
  if (!stored || !files.WriteFileAtomic(snapshotPath, FormatSnapshot(snapshot)))
    return {false, L"zarvo: cannot write the snapshot " + snapshotPath + L"\n"};
  return {true, L"zarvo: wrote the snapshot " + snapshotPath + L"\n"};
}

CaptureOutcome CaptureChanges(AppContext& app, const std::wstring& snapshotPath, const std::wstring& presetPath,
                              bool dryRun) {
  static const std::wstring kNothing = L"zarvo: nothing was written\n";
  FileSystem& files = app.Host.files();
  std::string bytes;
  std::optional<Snapshot> snapshot;
  if (files.ReadWholeFile(snapshotPath, bytes) == ReadResult::kOk) snapshot = ParseSnapshot(bytes);
  if (!snapshot) return {false, L"zarvo: " + snapshotPath + L" is not a snapshot that can be read\n" + kNothing};
  if (presetPath.empty()) return {false, L"zarvo: /capture needs the preset to write\n" + kNothing};
  if (const auto fault = SnapshotFault(*snapshot))
    return {false, L"zarvo: the snapshot " + snapshotPath + L" was changed or is damaged: " + *fault + L"\n" + kNothing};
  for (const std::wstring& path : {presetPath, UndoPresetPath(presetPath)})
    if (const auto why = WhyFileCommandsCannotName(WithoutPresetExtension(path) + kSep))
      return {false, L"zarvo: file commands could not name the folder of the copies of " + Shown(path) + L" (" +
                         *why + L"): choose another name\n" + kNothing};
  std::wstring damaged;
  for (const std::wstring& line : DamagedCopies(files, snapshotPath, *snapshot)) damaged += L"zarvo: " + line + L"\n";
  if (!damaged.empty()) return {false, damaged + kNothing};
  return CaptureRun(app, snapshotPath, std::move(*snapshot), presetPath).Run(dryRun);
}

namespace {

bool Reported(const CaptureOutcome& outcome) {
  if (outcome.ok) WriteStdout(outcome.message);
  else WriteStderr(outcome.message);
  return outcome.ok;
}

}  // namespace

std::vector<Switch> CaptureSwitches() {
  return {
      WholeLineSwitch(L"/snapshot=",
                      L"/snapshot=FILE what...\trecord the state of INI files, folders and registry keys\n"
                      L"\t(HKEY_CURRENT_USER\\Software\\...) in FILE",
                      [](AppContext& app, const std::wstring& file, const std::vector<std::wstring>& what, bool dryRun) {
                        return Reported(TakeSnapshot(app, CommandLinePath(app, file), what, dryRun));
                      }),
      WholeLineSwitch(L"/capture=",
                      L"/capture=FILE OUT.zv\twrite OUT.zv, which makes the state FILE recorded into the\n"
                      L"\tcurrent one, and OUT.undo.zv, which turns it back",
                      [](AppContext& app, const std::wstring& file, const std::vector<std::wstring>& rest, bool dryRun) {
                        const std::wstring preset = rest.empty() ? L"" : CommandLinePath(app, rest[0]);
                        return Reported(CaptureChanges(app, CommandLinePath(app, file), preset, dryRun));
                      }),
  };
}

}  // namespace zv
