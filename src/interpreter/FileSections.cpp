#include "interpreter/FileSections.h"

#include <array>
#include <optional>

#include "interpreter/FolderTrees.h"
#include "interpreter/RunJournal.h"
#include "foundation/PathUtils.h"
#include "foundation/TableRows.h"
#include "foundation/TextUtils.h"

namespace zv {

// One line of a file section, cut into its fields and resolved.
struct FileLine {
  std::wstring text;  // the whole line, for messages
  wchar_t letter = 0;
  std::wstring source;
  std::wstring target;
  bool sourceEmpty = false;
  bool targetEmpty = false;
};

namespace {

bool IsFolderPath(const std::wstring& path) { return !path.empty() && IsPathSep(path.back()); }
bool HasWildcard(const std::wstring& path) { return ContainsAnyChar(path, L"*?"); }

// A folder named in the section name. A relative one is taken below the
// default directory, like every other relative path of a preset, rather than
// below whatever folder the program happens to run in.
std::wstring AsFolder(std::wstring path, const std::wstring& defaultDirectory) {
  if (!IsAbsolutePath(path)) path.insert(0, defaultDirectory);
  return IncludeTrailingSeparator(path);
}

std::wstring FolderField(const AppContext& app, std::wstring field, const std::wstring& defaultDirectory) {
  if (field.empty()) return defaultDirectory;
  ExpandEnvironment(field, app.Host.env());
  return AsFolder(std::move(field), defaultDirectory);
}

struct SectionFolders {
  std::wstring source;
  std::wstring target;
};

// No field: the default directory for both. One field: that folder for both,
// as written (no %NAME% expansion). Two or more: source and target folders.
SectionFolders ReadSectionFolders(const AppContext& app, const std::wstring& rest,
                                  const std::wstring& defaultDirectory) {
  if (rest.empty()) return {defaultDirectory, defaultDirectory};
  if (!ContainsAnyChar(rest, L"|")) {
    const std::wstring folder = AsFolder(rest, defaultDirectory);
    return {folder, folder};
  }
  std::wstring fields = rest;
  std::wstring source = FolderField(app, CutField(fields), defaultDirectory);
  return {std::move(source), FolderField(app, CutField(fields), defaultDirectory)};
}

std::wstring ResolveField(const AppContext& app, std::wstring field, const std::wstring& folder) {
  ResolvePath(L"", L"", folder, field, app.Host.env());
  return field;
}

// Cuts and resolves one line; logs message 12 or 16 and gives nothing when
// the line is malformed. `sectionLetter` is 0 when every line names its own.
std::optional<FileLine> ReadLine(AppContext& app, const std::wstring& text, wchar_t sectionLetter,
                                 const SectionFolders& folders) {
  const size_t bars = CountChar(text, L'|');
  if (bars != (sectionLetter ? 1u : 2u)) {
    app.LogMessage(lmWrongArguments, text);
    return std::nullopt;
  }
  FileLine line;
  line.text = text;
  std::wstring rest = text;
  const std::wstring source = CutField(rest);
  line.letter = sectionLetter;
  if (!sectionLetter) {
    const std::wstring letter = CutField(rest);
    if (letter.empty()) {
      app.LogMessage(lmNoAction, text);
      return std::nullopt;
    }
    line.letter = letter[0];
  }
  const std::wstring target = CutField(rest);
  line.sourceEmpty = source.empty();
  line.targetEmpty = target.empty();
  line.source = ResolveField(app, source, folders.source);
  line.target = ResolveField(app, target, folders.target);
  return line;
}

// --- The copy family on a folder source.

struct FolderCopyRule {
  wchar_t letter;
  bool update;         // UpdateFolderTree instead of CopyFolderTree
  bool stopOnFailure;
  bool replaceOrAdd;   // Overwrite for a copy, AddMissing for an update
  bool moves;          // the source tree goes once the copy is complete
  bool reportExisted;  // message 14
};

constexpr FolderCopyRule kFolderCopyRules[] = {
    {L'C', false, false, false, false, false}, {L'c', false, false, true, false, true},
    {L'M', false, false, false, true, false},  {L'm', false, true, true, true, true},
    {L'U', true, false, true, false, false},   {L'u', true, false, false, false, false},
};

// A move reports each file that stays in the source because the target
// already had it, so that its version there is not lost without a word.
bool CopyFolderOfLine(PresetRun& run, const std::wstring& source, const std::wstring& target,
                      const FolderCopyRule& rule) {
  FileSystem& files = run.Files();
  if (rule.update) return UpdateFolderTree(files, source, target, rule.stopOnFailure, rule.replaceOrAdd);
  if (!rule.moves) return CopyFolderTree(files, source, target, rule.stopOnFailure, rule.replaceOrAdd);
  std::vector<KeptFile> kept;
  const bool moved = MoveFolderTree(files, source, target, rule.stopOnFailure, rule.replaceOrAdd, kept);
  for (const KeptFile& file : kept) run.app.LogMessage(lmFileExisted, file.target);
  return moved;
}

// A tree that was not copied whole is reported once, by its source folder:
// file by file, a target that cannot be written would log the whole tree.
void CopyFolderLine(PresetRun& run, const FileLine& line, const FolderCopyRule& rule) {
  if (!IsFolderPath(line.target) || HasWildcard(line.source) || HasWildcard(line.target)) {
    run.app.LogMessage(lmWrongArguments, line.text);
    return;
  }
  const std::wstring target = line.targetEmpty ? line.target + LastPathComponent(line.source) : line.target;
  // Deleting the source would delete the copy with it.
  FileSystem& files = run.Files();
  if (rule.moves && IsSameOrInside(files, target, line.source)) {
    run.app.LogMessage(lmWrongArguments, line.text);
    return;
  }
  if (CopyFolderOfLine(run, line.source, target, rule)) return;
  if (rule.reportExisted) run.app.LogMessage(lmFolderExisted, target);
  run.app.ReportFailedFile(line.source);
}

// --- The copy family on a file or mask source.

enum class CopyWhen { kAlways, kTargetOlder, kTargetMissingOrOlder };

struct FileCopyRule {
  wchar_t letter;
  CopyWhen when;
  bool failIfExists;
  bool moves;          // the source file goes once it is copied
  bool reportExisted;  // message 13
};

constexpr FileCopyRule kFileCopyRules[] = {
    {L'C', CopyWhen::kAlways, false, false, false},
    {L'c', CopyWhen::kAlways, true, false, false},
    {L'M', CopyWhen::kAlways, false, true, false},
    {L'm', CopyWhen::kAlways, true, true, true},
    {L'U', CopyWhen::kTargetOlder, false, false, false},
    {L'u', CopyWhen::kTargetMissingOrOlder, false, false, false},
};

bool ShouldCopy(FileSystem& files, CopyWhen when, const std::wstring& file, const std::wstring& target) {
  switch (when) {
    case CopyWhen::kTargetOlder:
      return files.FileExists(target) && IsSourceNewer(files, file, target);
    case CopyWhen::kTargetMissingOrOlder:
      return !files.FileExists(target) || IsSourceNewer(files, file, target);
    case CopyWhen::kAlways:
      break;
  }
  return true;
}

// True when the file was dealt with: copied (and moved), or left alone by an
// update because there was nothing to do.
bool CopyFileOfLine(PresetRun& run, const FileCopyRule& rule, const std::wstring& file, const std::wstring& target) {
  FileSystem& files = run.Files();
  if (!ShouldCopy(files, rule.when, file, target)) return true;
  // A wildcard cannot name a file; Linux would take it literally.
  bool ok = !HasWildcard(target) && CopyFileMakingPath(files, file, target, rule.failIfExists);
  if (!ok && rule.reportExisted && files.FileExists(target)) run.app.LogMessage(lmFileExisted, target);
  if (ok && rule.moves) ok = files.DeleteSingleFile(file);
  return ok;
}

void CopyFilesLine(PresetRun& run, const FileLine& line, const FileCopyRule& rule) {
  const bool isMask = WildcardKind(line.source) == Wildcards::kInName;
  if (isMask && !IsFolderPath(line.target) && !HasWildcard(line.target)) {
    run.app.LogMessage(lmWrongArguments, line.text);
    return;
  }
  // The whole list is taken before the first copy, so files a copy adds to
  // the folder are not copied again.
  const std::vector<std::wstring> sources =
      isMask ? MatchingFiles(run.Files(), line.source) : std::vector{line.source};
  for (const std::wstring& file : sources) {
    const std::wstring target = line.targetEmpty ? line.target + LastPathComponent(file) : line.target;
    if (!CopyFileOfLine(run, rule, file, target)) run.app.ReportFailedFile(file);
  }
}

// Every letter that reaches here has a row in both tables (kFileLineOperations).
void CopyLine(PresetRun& run, const FileLine& line) {
  if (IsFolderPath(line.source))
    CopyFolderLine(run, line, *RowOf(kFolderCopyRules, line.letter));
  else
    CopyFilesLine(run, line, *RowOf(kFileCopyRules, line.letter));
}

// --- Append ("A" creates the target, "a" needs it).

// True when the source's bytes were appended, or when "a" found no target
// to append to, which is no failure. Anything else at the target, a folder
// or a device among them, is tried and refused.
bool AppendFileOfLine(FileSystem& files, const FileLine& line, bool create) {
  if (!create && !files.FileExists(line.target) && !files.FolderExists(line.target)) return true;
  return files.AppendFileContents(line.source, line.target, create);
}

// Like a copy, a failed append is reported by its source.
void AppendLine(PresetRun& run, const FileLine& line) {
  if (line.sourceEmpty || line.targetEmpty) return;
  const bool sourceIsFolder = IsFolderPath(line.source);
  if (sourceIsFolder != IsFolderPath(line.target)) {
    run.app.LogMessage(lmWrongArguments, line.text);
    return;
  }
  const bool create = line.letter == L'A';
  FileSystem& files = run.Files();
  bool appended = true;
  if (!sourceIsFolder) {
    // Wildcards are not expanded here; such a path names no file.
    if (!HasWildcard(line.source) && !HasWildcard(line.target)) appended = AppendFileOfLine(files, line, create);
  } else if (create || files.FolderExists(line.target)) {
    appended = CopyFolderTree(files, line.source, line.target, false, false);
  }
  if (!appended) run.app.ReportFailedFile(line.source);
}

// --- Delete, create and empty: each given path on its own.

template <typename Action>
void ForEachGivenPath(const FileLine& line, Action&& action) {
  if (!line.sourceEmpty) action(line.source);
  if (!line.targetEmpty) action(line.target);
}

void DeleteLine(PresetRun& run, const FileLine& line) {
  ForEachGivenPath(line, [&run](const std::wstring& path) {
    if (WildcardKind(path) == Wildcards::kInFolder)
      run.app.LogMessage(lmWrongArguments, path);
    else if (IsFolderPath(path))
      DeleteFolderTree(run.Files(), path, true, false, true);
    else
      DeleteMatchingFiles(run.Files(), path);
  });
}

// "e" leaves a plain file that is there alone; whatever else keeps a file
// from being made or emptied (no plain file at the path, no folder for it)
// is reported.
void CreateFileOfLine(PresetRun& run, const std::wstring& path, bool empties) {
  FileSystem& files = run.Files();
  if (!files.CreateEmptyFile(path, empties) && (empties || !files.IsPlainFile(path))) run.app.ReportFailedFile(path);
}

void CreateLine(PresetRun& run, const FileLine& line) {
  const bool empties = line.letter == L'E';
  FileSystem& files = run.Files();
  ForEachGivenPath(line, [&run, &files, empties](const std::wstring& path) {
    if (HasWildcard(path))
      run.app.LogMessage(lmWrongArguments, path);
    else if (!IsFolderPath(path)) CreateFileOfLine(run, path, empties);
    else if (empties && files.FolderExists(path))
      DeleteFolderTree(files, path, true, true, false);
    else
      files.CreateFolder(path);
  });
}

using enum PathReach;

constexpr FileLineOperation kFileLineOperations[] = {
    {L'C', CopyLine, kReads, kWrites, true},       {L'c', CopyLine, kReads, kWrites, true},
    {L'U', CopyLine, kReads, kWrites, true},       {L'u', CopyLine, kReads, kWrites, true},
    {L'M', CopyLine, kRemoves, kWrites, true},     {L'm', CopyLine, kRemoves, kWrites, true},
    {L'A', AppendLine, kReads, kWrites, false},    {L'a', AppendLine, kReads, kWrites, false},
    {L'd', DeleteLine, kRemoves, kRemoves, true},  {L'E', CreateLine, kRemoves, kRemoves, false},
    {L'e', CreateLine, kWrites, kWrites, false},
};

// A section names the operation of all its lines, or none: then each line
// names its own.
constexpr auto kFileOperations = [] {
  std::array<SectionOperation, std::size(kFileLineOperations) + 1> rows{};
  rows[0] = {L"", ProcessFileSection};
  for (size_t i = 0; i < std::size(kFileLineOperations); ++i)
    rows[i + 1] = {std::wstring_view(&kFileLineOperations[i].letter, 1), ProcessFileSection};
  return rows;
}();

void RunLine(PresetRun& run, const FileLine& line) {
  if (const FileLineOperation* operation = FileLineOperationOf(line.letter))
    operation->run(run, line);
  else
    run.app.LogMessage(lmNotImplemented);
}

bool LineReachesJournal(PresetRun& run, const FileLine& line) {
  const FileLineOperation* reach = FileLineOperationOf(line.letter);
  const auto reaches = [&run](bool empty, const std::wstring& path, PathReach what) {
    return !empty && what != PathReach::kReads &&
           ReachesJournal(run.app, run.Services(), path, what == PathReach::kRemoves);
  };
  return reach && (reaches(line.sourceEmpty, line.source, reach->source) ||
                   reaches(line.targetEmpty, line.target, reach->target));
}

}  // namespace

const FileLineOperation* FileLineOperationOf(wchar_t letter) { return RowOf(kFileLineOperations, letter); }

const SectionFamily kFileFamily{L'f', kFileOperations, ProcessFileSection, 3, false, false};

// A line that names its own operation runs the command of the section with
// that letter, so it must pass the same forbidden test.
bool IsLineForbidden(AppContext& app, const std::wstring& command, const FileLine& line) {
  if (!app.MainSettings->Forbidden.IsSectionForbidden(command + line.letter)) return false;
  app.LogMessage(lmForbiddenSection);
  return true;
}

void ProcessFileSection(SectionCall& call) {
  AppContext& app = call.app();
  const wchar_t sectionLetter = call.command.size() > 1 ? call.command[1] : 0;
  const SectionFolders folders = ReadSectionFolders(app, call.rest, call.defaultDirectory);
  for (const std::wstring& text : call.lines) {
    const auto line = ReadLine(app, text, sectionLetter, folders);
    if (line && (sectionLetter || !IsLineForbidden(app, call.command, *line)) && !LineReachesJournal(call.run, *line))
      RunLine(call.run, *line);
  }
}

}  // namespace zv
