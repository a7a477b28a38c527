/*
 * Turns a section name into a call of the code that carries it out. ProcessSection skips empty and
 * commented-out names and tells the observer; RunSection then cuts off the command, tests whether
 * it is forbidden, finds the family by the first letter and the operation by the letters after it,
 * and passes the remaining fields on in a SectionCall. The "#" directives are carried out here
 * too. An include inserts sections into the preset while it runs, so the included ranges must be
 * renumbered with it, or circular includes would no longer be recognised.
 */
#include "interpreter/SectionProcessor.h"

#include <algorithm>

#include "interpreter/ApplicationDriver.h"
#include "interpreter/DialogSections.h"
#include "interpreter/FileSections.h"
#include "interpreter/IniSections.h"
#include "interpreter/RedirectedIniSections.h"
#include "interpreter/ProcessSections.h"
#include "interpreter/RegistrySections.h"
#include "interpreter/RunObserver.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "platform/Clock.h"

namespace zv {
namespace {

// A negative count would wait for ever on Windows; here it does not wait.
void Wait(const PresetRun& run, std::wstring rest) {
  const int32_t milliseconds = ParseLeadingInteger(CutField(rest));
  Clock* clock = run.Services().clock;
  if (milliseconds > 0 && clock) clock->Sleep(static_cast<uint32_t>(milliseconds));
}

// "#include" stops growing a preset at this many sections, its own and the
// included ones together: files that include each other twice over would
// otherwise double it at every level.
constexpr int32_t kMaxPresetSections = 10000;

// The preset file and every file whose inserted sections enclose the
// current one.
bool IsInIncludeChain(const PresetRun& run, const IncludeFile& file) {
  // The preset itself has no entry among the ranges, so it is compared on its own.
  if (SameFile(file, IdentifyFile(run.Files(), run.CurrentPreset->FilePath))) return true;
  const int32_t current = run.CurrentPresetSection;
  return std::any_of(run.IncludedRanges.begin(), run.IncludedRanges.end(), [&](const auto& range) {
    return range.first <= current && current <= range.last && SameFile(file, range.file);
  });
}

// Sections inserted after the current one push later stretches down and
// widen the stretches that hold the current section.
void RecordInsertion(PresetRun& run, IncludeFile file, int32_t count) {
  // With section 3 current and 2 sections inserted, a range 2..5 becomes 2..7, a range 6..7
  // becomes 8..9, and one that ended before 3 stays. The new range is 4..5; it is added after the
  // loop, which would otherwise shift it too.
  const int32_t current = run.CurrentPresetSection;
  for (auto& range : run.IncludedRanges) {
    if (range.first > current) {
      range.first += count;
      range.last += count;
    } else if (range.last >= current) {
      range.last += count;
    }
  }
  run.IncludedRanges.push_back({current + 1, current + count, std::move(file)});
}

// #include and ix need the preset's document, which action lists do not
// have: there the directive does nothing.
void Include(PresetRun& run, std::wstring rest) {
  TXIniDocument* preset = run.PresetDocument();
  if (!preset) return;
  IncludeFile identified =
      IdentifyFile(run.Files(), ResolveIncludePath(run.app, CutField(rest), run.CurrentPreset->FilePath));
  // Only files around the current section count, so a file may be included again once its earlier
  // sections have been passed.
  if (IsInIncludeChain(run, identified)) return;
  auto included = LoadXIni(run.Files(), identified.path);
  if (!included) {
    run.app.ReportFailedFile(identified.path);
    return;
  }
  included->AutoSave = false;  // the included file is only read
  // Stripped before the count is taken, so these sections are neither inserted nor counted towards
  // the limit.
  StripConfigurationSections(*included);
  const int32_t count = included->LastSectionIndex();
  // Tested before the first insertion, so a file is taken whole or not at all: with a last index
  // of 9990, 10 more sections fit and 11 are refused.
  if (count > kMaxPresetSections - preset->LastSectionIndex()) {
    run.app.ReportFailedFile(identified.path);
    return;
  }
  // Adding k keeps the file's order and puts its sections directly after the directive. The lines
  // can be moved out because `included` is dropped afterwards.
  for (int32_t k = 1; k <= count; ++k) {
    preset->InsertSection(run.CurrentPresetSection + k, included->GetSectionName(k),
                          std::move(*included->SectionLines(k)));
  }
  if (count > 0) RecordInsertion(run, std::move(identified), count);
}

void RunWait(SectionCall& call) { Wait(call.run, std::move(call.rest)); }
void RunInclude(SectionCall& call) { Include(call.run, std::move(call.rest)); }
// "#stop" marks a place in the log and stops nothing.
void RunStop(SectionCall&) {}
void RunOtherDirective(SectionCall& call) { call.app().LogMessage(lmNotImplemented); }

constexpr SectionOperation kDirectives[] = {{L"wait", RunWait}, {L"include", RunInclude}, {L"stop", RunStop, 1}};
// Names must match in full here: "#waiting" is not taken for "#wait" but goes to
// RunOtherDirective.
const SectionFamily kDirectiveFamily{L'#', kDirectives, RunOtherDirective, 2, false, true};

constexpr const SectionFamily* kFamilies[] = {
    &kDirectiveFamily, &kRedirectedIniFamily, &kDialogFamily,  &kFileFamily,
    &kIniFamily,       &kProcessFamily,       &kRegistryFamily,
};

}  // namespace

// Shortens `rest` as it reads, so repeated calls return the fields from left to right.
std::wstring CutField(std::wstring& rest) { return CutToken(rest, L"|"); }

std::span<const SectionFamily* const> SectionFamilies() { return kFamilies; }

const SectionFamily* FamilyOf(wchar_t letter) {
  for (const SectionFamily* family : kFamilies)
    if (family->letter == letter) return family;
  return nullptr;
}

const SectionOperation* OperationOf(const SectionFamily& family, std::wstring_view command) {
  // The minimum keeps an empty command from making substr throw, since position 1 would lie past
  // its end.
  const std::wstring_view after = command.substr(std::min<size_t>(1, command.size()));
  for (const SectionOperation& operation : family.operations) {
    // Without whole names a prefix is enough: "rmx" finds the registry's "m". The first match
    // wins, so a longer name must stand ahead of a shorter one that begins it. An empty name is
    // compared exactly, as it is a prefix of everything.
    const bool named = family.wholeNames || operation.name.empty() ? after == operation.name
                                                                   : after.starts_with(operation.name);
    if (named) return &operation;
  }
  return nullptr;
}

size_t FieldsOf(const SectionFamily& family, const SectionOperation* operation) {
  return operation && operation->fields ? operation->fields : family.fields;
}

std::wstring ResolveIncludePath(AppContext& app, std::wstring field, const std::wstring& presetPath) {
  // Expanded before the test for an absolute path, because the variable may supply the drive or
  // root.
  ExpandEnvironment(field, app.Host.env());
  return IsAbsolutePath(field) ? field : FolderOfPath(presetPath) + field;
}

IncludeFile IdentifyFile(FileSystem& files, std::wstring path) {
  // Read before `path` is moved into the result.
  auto identity = files.IdentityOf(path);
  return {std::move(path), identity};
}

bool SameFile(const IncludeFile& a, const IncludeFile& b) {
  if (a.identity && b.identity) return *a.identity == *b.identity;
  return kHostStyle == PathStyle::kWindows ? SameTextNoCase(a.path, b.path) : a.path == b.path;
}

bool CutFileField(AppContext& app, std::wstring& rest, const std::wstring& defaultDirectory,
                  const std::wstring& defaultFile, std::wstring& file) {
  // The field is cut off even when it is empty. The default file is taken as it stands, with
  // neither expansion nor the directory in front; on failure `file` is left empty.
  file = CutField(rest);
  if (!file.empty()) {
    ExpandEnvironment(file, app.Host.env());
    if (!IsAbsolutePath(file)) file = defaultDirectory + file;
    return true;
  }
  if (defaultFile.empty()) {
    app.LogMessage(lmNoFileName);
    return false;
  }
  file = defaultFile;
  return true;
}

namespace {

void RunSection(PresetRun& run, const std::wstring& name, const TStringList& lines,
                const std::wstring& defaultDirectory, const std::wstring& defaultFile) {
  AppContext& app = run.app;
  // Logged ahead of the tests, so the message about a refused section follows its name.
  app.AddLogLine(run.SectionProgressStep, L"[" + name + L"]");
  std::wstring rest = name;
  const std::wstring command = CutField(rest);
  if (command.empty()) {
    app.LogMessage(lmNoTypeOfSection);
    return;
  }
  // Sections derived from the lines of a registry section come through ProcessSection again, so
  // each is tested here as well.
  if (app.MainSettings->Forbidden.IsSectionForbidden(command)) {
    app.LogMessage(lmForbiddenSection);
    return;
  }
  const SectionFamily* family = FamilyOf(command[0]);
  if (!family) {
    app.LogMessage(lmNotImplemented);
    return;
  }
  const SectionOperation* operation = OperationOf(*family, command);
  // The call refers to the local `command`, so a handler must not keep it beyond its return;
  // `rest` is the call's own copy to cut.
  SectionCall call{run, command, std::move(rest), lines, defaultDirectory, defaultFile};
  (operation ? operation->run : family->other)(call);
}

}  // namespace

void ProcessSection(PresetRun& run, const std::wstring& name, const TStringList& lines,
                    const std::wstring& defaultDirectory, const std::wstring& defaultFile) {
  if (name.empty() || name[0] == L';') return;
  RunObserver* observer = run.Services().observer;
  // RunSection's early returns all come back here, so each start gets its end. Starts can nest,
  // since a registry section may process further sections while it runs.
  if (observer) observer->OnSectionStart(name);
  RunSection(run, name, lines, defaultDirectory, defaultFile);
  if (observer) observer->OnSectionEnd();
}

}  // namespace zv
