/*
 * Runs one section: ProcessSection cuts the command off the section's name, turns away forbidden
 * ones and hands the remaining fields to the family that the command's first letter selects. The
 * "#" directives are carried out here; an include inserts another file's sections right behind the
 * current one and records their range in IncludedRanges, which later stops a file from including
 * itself. CutField and CutFileField shorten the text they read from, so fields must be read in
 * order.
 */
#include "engine/SectionProcessor.h"

#include <algorithm>

#include "engine/ApplicationDriver.h"
#include "engine/DialogSections.h"
#include "engine/FileSections.h"
#include "engine/IniSections.h"
#include "engine/ProcessSections.h"
#include "engine/RegistrySections.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "platform/Clock.h"

namespace zv {
namespace {

struct Family {
  wchar_t letter;
  FamilyHandler handler;
};

// Declared ahead because the table below needs its address.
void ProcessDirective(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList& lines,
                      const std::wstring& defaultDirectory, const std::wstring& defaultFile);

// Letters are compared with their case, so "i" and "I" are different families.
constexpr Family kFamilies[] = {
    {L'#', ProcessDirective},     {L'I', ProcessRedirectedIniSection}, {L'd', ProcessDialogSection},
    {L'f', ProcessFileSection},   {L'i', ProcessIniSection},           {L'p', ProcessProcessSection},
    {L'r', ProcessRegistrySection},
};

// A negative count would wait for ever on Windows; here it does not wait.
void Wait(AppContext& app, std::wstring rest) {
  // Cast to unsigned, -1 would become 4294967295 milliseconds, so the sign is tested before the
  // cast.
  const int32_t milliseconds = ParseLeadingInteger(CutField(rest));
  if (milliseconds > 0 && app.Services.clock) app.Services.clock->Sleep(static_cast<uint32_t>(milliseconds));
}

bool SameFile(const std::wstring& a, const std::wstring& b) {
  return kHostStyle == PathStyle::kWindows ? SameTextNoCase(a, b) : a == b;
}

// The preset file and every file whose inserted sections enclose the
// current one.
bool IsInIncludeChain(const AppContext& app, const std::wstring& file) {
  if (SameFile(file, app.CurrentPreset->FilePath)) return true;
  // Only ranges around the current section count: a file may be included twice in a row, but not
  // from within its own sections.
  const int32_t current = app.CurrentPresetSection;
  return std::any_of(app.IncludedRanges.begin(), app.IncludedRanges.end(), [&](const auto& range) {
    return range.first <= current && current <= range.last && SameFile(range.file, file);
  });
}

// Sections inserted after the current one push later stretches down and
// widen the stretches that hold the current section.
void RecordInsertion(AppContext& app, const std::wstring& file, int32_t count) {
  // With current section 5 and count 3, range 2-6 becomes 2-9, 7-8 becomes 10-11, 1-4 stays, and
  // the new range is 6-8.
  const int32_t current = app.CurrentPresetSection;
  for (auto& range : app.IncludedRanges) {
    if (range.first > current) {
      range.first += count;
      range.last += count;
    } else if (range.last >= current) {
      range.last += count;
    }
  }
  app.IncludedRanges.push_back({current + 1, current + count, file});
}

// #include and ix need the preset's document, which action lists do not
// have: there the directive does nothing.
void Include(AppContext& app, std::wstring rest) {
  TXIniDocument* preset = app.PresetDocument();
  if (!preset) return;
  std::wstring file = CutField(rest);
  // Expanded before the path test, since a variable may hold an absolute path. A relative name
  // starts from the preset's folder, even when the directive came from an included file.
  ExpandEnvironment(file, app.Host.env());
  if (!IsAbsolutePath(file)) file = FolderOfPath(app.CurrentPreset->FilePath) + file;
  if (IsInIncludeChain(app, file)) return;
  auto included = LoadXIni(file);
  if (!included) return;
  included->AutoSave = false;  // the included file is only read
  StripConfigurationSections(*included);
  // Counted after the configuration sections are stripped, so the recorded range matches what is
  // inserted.
  const int32_t count = included->LastSectionIndex();
  // Section k lands k places behind the current one, which keeps the file's order. Its lines can
  // be moved out because the included document is dropped afterwards.
  for (int32_t k = 1; k <= count; ++k) {
    preset->InsertSection(app.CurrentPresetSection + k, included->GetSectionName(k),
                          std::move(*included->SectionLines(k)));
  }
  if (count > 0) RecordInsertion(app, file, count);
}

void ProcessDirective(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList&,
                      const std::wstring&, const std::wstring&) {
  if (command == L"#wait")
    Wait(app, std::move(rest));
  else if (command == L"#include")
    Include(app, std::move(rest));
  else if (command != L"#stop")
    app.LogMessage(lmNotImplemented);
}

}  // namespace

std::wstring CutField(std::wstring& rest) { return CutToken(rest, L"|"); }

// Gives false, after logging, only when both the field and defaultFile are empty. The folder and a
// relative name are simply joined, so defaultDirectory must end with a separator; defaultFile is
// taken as it is, without expansion.
bool CutFileField(AppContext& app, std::wstring& rest, const std::wstring& defaultDirectory,
                  const std::wstring& defaultFile, std::wstring& file) {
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

void ProcessSection(AppContext& app, const std::wstring& name, const TStringList& lines,
                    const std::wstring& defaultDirectory, const std::wstring& defaultFile) {
  if (name.empty() || name[0] == L';') return;
  // Logged before the checks below, so that a refusal in the log follows the name of its section.
  app.AddLogLine(app.SectionProgressStep, L"[" + name + L"]");
  std::wstring rest = name;
  const std::wstring command = CutField(rest);
  // A name like "|x" is not empty but its command is; command[0] below relies on this return.
  if (command.empty()) {
    app.LogMessage(lmNoTypeOfSection);
    return;
  }
  if (app.MainSettings->Forbidden.IsSectionForbidden(command)) {
    app.LogMessage(lmForbiddenSection);
    return;
  }
  for (const Family& family : kFamilies) {
    if (family.letter == command[0]) {
      family.handler(app, command, std::move(rest), lines, defaultDirectory, defaultFile);
      return;
    }
  }
  app.LogMessage(lmNotImplemented);
}

}  // namespace zv
