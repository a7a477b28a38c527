/*
 * Reads a preset without running it and collects what a run would stumble over, each problem with
 * its file and line. A file is split into sections, the settings sections are set aside, and each
 * remaining one passes checks of its command, its fields and, for file and registry commands, its
 * body lines. An include leads back to the same file check, so included files are covered
 * recursively. The preset being checked and its folder are kept as state throughout, as includes
 * are resolved from the preset.
 */
#include "runner/PresetCheck.h"

#include <algorithm>
#include <array>

#include "interpreter/ApplicationDriver.h"
#include "interpreter/FileSections.h"
#include "interpreter/Registry.h"
#include "interpreter/SectionProcessor.h"
#include "foundation/LineDiff.h"
#include "foundation/PathUtils.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "journal/JournalFolder.h"

namespace zv {
namespace {

bool HasWildcard(std::wstring_view text) { return text.find_first_of(L"*?") != std::wstring_view::npos; }

std::vector<std::wstring> Fields(const std::wstring& name) {
  std::vector<std::wstring> fields;
  std::wstring rest = name;
  // The loop runs at least once, so an empty name still gives one empty field. It stops when
  // nothing is left, so a separator at the very end adds no further field.
  do fields.push_back(CutField(rest));
  while (!rest.empty());
  return fields;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace

std::wstring TPresetProblem::Line() const { return file + L":" + std::to_wstring(line) + L": " + message; }

std::vector<std::wstring> PresetChecker::Problems() const {
  std::vector<std::wstring> lines;
  for (const TPresetProblem& problem : problems_) lines.push_back(problem.Line());
  return lines;
}

void PresetChecker::Report(const std::wstring& file, int line, const std::wstring& message) {
  problems_.push_back({file, line, message});
}

// Sets the preset and folder that the later steps read, so a check has to start here. Problems and
// visited files of earlier calls are kept.
void PresetChecker::CheckFile(const std::wstring& path) {
  FileSystem& files = app_.Host.files();
  preset_ = path;
  folder_ = IdentifyFile(files, FolderOfPath(path));
  CheckOnce(IdentifyFile(files, path));
}

// A file counts as visited per preset folder: two presets in one folder share the check of a
// common include, while a preset elsewhere checks it anew, as paths may resolve differently there.
// The file is noted before its content is read, so two files that include each other don't recurse
// without end.
bool PresetChecker::FirstVisit(const IncludeFile& file) {
  const bool seen = std::any_of(checked_.begin(), checked_.end(), [&](const CheckedFile& checked) {
    return SameFile(checked.folder, folder_) && SameFile(checked.file, file);
  });
  if (!seen) checked_.push_back({folder_, file});
  return !seen;
}

void PresetChecker::CheckOnce(const IncludeFile& file) {
  if (!FirstVisit(file)) return;
  const std::wstring& path = file.path;
  std::string bytes;
  if (app_.Host.files().ReadWholeFile(path, bytes) != ReadResult::kOk) {
    Report(path, 0, L"cannot be read");
    return;
  }
  size_t mark = 0;
  const TTextEncoding encoding = DetectTextEncoding(bytes, &mark);
  const std::wstring text = DecodeText(std::string_view(bytes).substr(mark), encoding);
  std::vector<Section> sections;
  int number = 0;
  for (const std::wstring_view raw : SplitTextLines(text)) {
    // Counted before blank lines and comments are skipped, so the numbers match the lines of the
    // file.
    ++number;
    const std::wstring line = Trim(std::wstring(raw));
    if (line.empty() || line[0] == L';') continue;
    // The name ends at the first ']' and the rest of the line is ignored: "[a|b] note" gives
    // "a|b". A line with '[' but no ']' counts as body text, and body text before the first
    // section is dropped.
    const size_t close = line.find(L']');
    if (line[0] == L'[' && close != std::wstring::npos)
      sections.push_back({line.substr(1, close - 1), number, {}});
    else if (!sections.empty())
      sections.back().body.emplace_back(number, line);
  }
  // The driver takes out the first section of each settings name; another
  // one runs as a command.
  std::vector<std::wstring_view> settings(std::begin(kSettingsSections), std::end(kSettingsSections));
  // A settings name is struck off when first met, so a second section of that name is no longer
  // found and is checked as a command.
  for (const Section& section : sections) {
    const auto first = std::find(settings.begin(), settings.end(), section.name);
    if (first == settings.end())
      CheckSection(path, section);
    else
      settings.erase(first);
  }
}

void PresetChecker::CheckSection(const std::wstring& file, const Section& section) {
  const std::wstring& name = section.name;
  if (name.empty() || name[0] == L';' || name[0] == CommentedSectionMark) return;
  std::wstring rest = name;
  const std::wstring command = CutField(rest);
  if (command.empty()) return Report(file, section.line, L"no section command in [" + name + L"]");
  // No return here: a forbidden section is reported and still checked for other mistakes.
  if (app_.MainSettings->Forbidden.IsSectionForbidden(command))
    Report(file, section.line, L"[" + name + L"] would be skipped: its command is forbidden by the current settings");
  // The checks below dereference the family without testing it, so this return must stay ahead of
  // them.
  if (!FamilyOf(command[0])) return Report(file, section.line, L"unknown section command " + Quoted(command));
  CheckOperation(file, section, command);
  CheckFields(file, section, command);
  if (command[0] == L'f') CheckFileLines(file, section, command);
  if (command[0] == L'r') CheckRegistryLines(file, section, command);
  if (command == L"#include") CheckInclude(file, section);
}

void PresetChecker::CheckOperation(const std::wstring& file, const Section& section, const std::wstring& command) {
  // An unknown operation doesn't end the checks; the field count is then looked up with no
  // operation given.
  if (!OperationOf(*FamilyOf(command[0]), command)) Report(file, section.line, L"unknown operation " + Quoted(command));
}

void PresetChecker::CheckFields(const std::wstring& file, const Section& section, const std::wstring& command) {
  // The command itself is the first field, so fields[1] is the first one after it. Only a surplus
  // of fields is reported, not a lack.
  const std::vector<std::wstring> fields = Fields(section.name);
  const SectionFamily& family = *FamilyOf(command[0]);
  const size_t most = FieldsOf(family, OperationOf(family, command));
  if (fields.size() > most)
    Report(file, section.line,
           Quoted(command) + L" reads " + std::to_wstring(most) + L" fields, [" + section.name + L"] has " +
               std::to_wstring(fields.size()));
  if (family.namesOne && fields.size() > 1 && HasWildcard(fields[1]))
    Report(file, section.line, L"wildcard in " + Quoted(fields[1]) + L", where no operation takes one");
}

void PresetChecker::CheckFileLines(const std::wstring& file, const Section& section, const std::wstring& command) {
  // The letter after 'f' sets the operation for the whole section; 0 means that each line names
  // its own.
  const wchar_t sectionLetter = command.size() > 1 ? command[1] : 0;
  for (const auto& [number, text] : section.body) {
    const size_t bars = CountChar(text, L'|');
    // With a letter in the command a line is source|target, one bar; without it,
    // source|letter|target, two bars. So "a|b" passes in the first form and is reported in the
    // second as having 2 fields, not 3.
    const size_t expected = sectionLetter ? 1 : 2;
    if (bars != expected) {
      Report(file, number,
             L"file line " + Quoted(text) + L" has " + std::to_wstring(bars + 1) + L" fields, not " +
                 std::to_wstring(expected + 1));
      continue;
    }
    std::wstring rest = text;
    const std::wstring source = CutField(rest);
    // An empty letter field gives 0, since indexing an empty string at its end yields the
    // terminator.
    const wchar_t letter = sectionLetter ? sectionLetter : (rest.empty() ? 0 : CutField(rest)[0]);
    const FileLineOperation* operation = FileLineOperationOf(letter);
    // A bad letter in the section's command is not repeated for each line, as CheckOperation has
    // reported it once.
    if (!sectionLetter && !operation)
      Report(file, number, L"unknown file operation in " + Quoted(text));
    else if (operation && !operation->takesMask && HasWildcard(source))
      Report(file, number, L"wildcard in " + Quoted(source) + L", where this operation takes none");
    // The source and any letter have been cut off by now, so the next field is the target.
    CheckJournalReach(file, number, text, letter, {source, CutField(rest)});
  }
}

// Only a path that needs no base folder is seen as a run would resolve it.
void PresetChecker::CheckJournalReach(const std::wstring& file, int number, const std::wstring& text, wchar_t letter,
                                      const std::array<std::wstring, 2>& fields) {
  const FileLineOperation* reach = FileLineOperationOf(letter);
  const std::wstring& journal = app_.MainSettings->Configuration.JournalDirectory;
  // A letter without a known operation ends the loop at once. Field 0 is judged by what the
  // operation does to its source, field 1 by what it does to its target.
  for (size_t i = 0; reach && i < fields.size(); ++i) {
    const PathReach what = i == 0 ? reach->source : reach->target;
    std::wstring path = fields[i];
    ExpandEnvironment(path, app_.Host.env());
    // Passed over are fields that are only read, relative paths, and everything when no journal
    // folder is set.
    if (what == PathReach::kReads || journal.empty() || !IsAbsolutePath(path) ||
        !ChangeReachesFolder(journal, path, what == PathReach::kRemoves))
      continue;
    // Returning at the first hit keeps it to one report for a line, even if both paths reach the
    // journal.
    return Report(file, number, L"file line " + Quoted(text) + L" would be left out: it reaches the journal folder " +
                                    Quoted(journal));
  }
}

void PresetChecker::CheckRegistryLines(const std::wstring& file, const Section& section, const std::wstring& command) {
  const wchar_t letter = command.size() > 1 ? command[1] : 0;
  const bool lineForm = Fields(section.name).size() < 2;
  for (const auto& [number, text] : section.body) {
    std::wstring_view line = text;
    // When the section names no key, each line carries something ahead of its value, and the value
    // starts at the first quote or '@'. With neither present the search gives npos, and the
    // minimum cuts the view down to empty instead of past its end.
    if (lineForm) line.remove_prefix(std::min(line.size(), line.find_first_of(L"\"@")));
    bool readable = IsReadableValueLine(line);
    // Deletions name a value alone; renames give the new name as text.
    if (letter == L'd' || letter == L'D')
      readable = readable || (line.size() >= 2 && line.front() == L'"' && line.back() == L'"') || line == L"@";
    if (!readable) Report(file, number, L"registry value line " + Quoted(text) + L" cannot be read");
  }
}

void PresetChecker::CheckInclude(const std::wstring& file, const Section& section) {
  std::wstring rest = section.name;
  CutField(rest);
  // Resolved from the preset, not from the file holding the include, so nested includes share one
  // base.
  const std::wstring target = ResolveIncludePath(app_, CutField(rest), preset_);
  FileSystem& files = app_.Host.files();
  if (!files.FileExists(target)) return Report(file, section.line, L"#include of a missing file " + Quoted(target));
  CheckOnce(IdentifyFile(files, target));
}

}  // namespace zv
