#include "config/OptionBindings.h"

#include "config/MainConfiguration.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/XIniFile.h"

namespace zv {
namespace {

constexpr wchar_t kDefaultRussianSpeakingLCIDs[] = L"1049,1058,1059,1064,1067,1087,1088,1092,2073,2092,2115";
constexpr wchar_t kDefaultLogFileName[] = L"zarvo.log";

void ResolvePresetsFolder(TMainConfiguration& c, const HostContext& host) {
  c.PresetsDirectory = ResolveMainFolder(c.PresetsDirectorySetting, DefaultPresetsDirectory(host), host);
}

void ResolveLanguagesFolder(TMainConfiguration& c, const HostContext& host) {
  c.LanguagesDirectory = ResolveMainFolder(c.LanguagesDirectorySetting, DefaultLanguagesDirectory(host), host);
}

// Defaults to the resolved PresetsDirectory, so its row comes after that one.
void ResolveFreePresetsFolder(TMainConfiguration& c, const HostContext& host) {
  c.FreePresetsDirectory = ResolveMainFolder(c.FreePresetsDirectorySetting, c.PresetsDirectory, host);
}

void ResolveJournalFolder(TMainConfiguration& c, const HostContext& host) {
  c.JournalDirectory = ResolveMainFolder(c.JournalDirectorySetting, host.programFolder + L"Journal" + kSep, host);
}

void ResolveEditor(TMainConfiguration& c, const HostContext& host) {
  c.ExternalEditor = ResolveExternalEditor(c.ExternalEditorSetting, host);
}

// The two keys kept only resolved: the text read is replaced.
void ResolveDefaultDirectory(TMainConfiguration& c, const HostContext& host) {
  c.DefaultDirectory = ResolveMainFolder(c.DefaultDirectory, host.programFolder, host);
}

void ResolveLogFile(TMainConfiguration& c, const HostContext& host) {
  if (c.LogFile.empty())
    c.LogFile = host.programFolder + kDefaultLogFileName;
  else if (!IsAbsolutePath(c.LogFile))
    c.LogFile = host.programFolder + c.LogFile;
}

using C = TMainConfiguration;
using W = OptionWrite;
constexpr wchar_t kLanguageGroup[] = L"UI-Config-Language";
constexpr wchar_t kMainGroup[] = L"UI-Config-Main";
constexpr wchar_t kGuiGroup[] = L"UI-Config-GUI";
constexpr wchar_t kEditorGroup[] = L"UI-Config-Editor";
constexpr wchar_t kProcessesGroup[] = L"UI-Config-Processes";
constexpr wchar_t kForbiddanceGroup[] = L"UI-Config-Forbiddance";

// Rows that are never written come last; their order among themselves only
// matters for a resolve step that reads another row.
const OptionBinding kOptionBindings[] = {
    {L"PresetsDirectory", &C::PresetsDirectorySetting, L"", 0, ResolvePresetsFolder, coPresetsDirectory,
     W::kWhenMarked, {kMainGroup, L"1"}, 1},
    {L"LastCategory", &C::LastCategory, L"", 0, nullptr, coNone, W::kAlways, {}, 0},
    {L"Language", &C::Language, L"", 0, nullptr, coLanguage, W::kWhenMarked, {kLanguageGroup, L"1"}, 9},
    {L"LanguagesDirectory", &C::LanguagesDirectorySetting, L"", 0, ResolveLanguagesFolder, coLanguagesDirectory,
     W::kWhenMarked, {kLanguageGroup, L"2"}, 10},
    {L"ExternalEditor", &C::ExternalEditorSetting, L"", 0, ResolveEditor, coExternalEditor, W::kWhenMarked,
     {kEditorGroup, L"1"}, 12},
    {L"FreePresetsDirectory", &C::FreePresetsDirectorySetting, L"", 0, ResolveFreePresetsFolder,
     coFreePresetsDirectory, W::kWhenMarked, {kMainGroup, L"2"}, 15},
    {L"TopMost", &C::TopMost, L"", 1, nullptr, coTopMost, W::kWhenMarked, {kGuiGroup, L"1"}, 5},
    {L"AutoClose", &C::AutoClose, L"", 0, nullptr, coAutoClose, W::kWhenMarked, {kGuiGroup, L"2"}, 6},
    {L"ShowProgress", &C::ShowProgress, L"", 1, nullptr, coShowProgress, W::kWhenMarked, {kGuiGroup, L"3"}, 11},
    {L"CloseProcessWait", &C::CloseProcessWait, L"", 3000, nullptr, coCloseProcessWait, W::kWhenMarked,
     {kProcessesGroup, L"1"}, 13},
    {L"TerminateAfterWait", &C::TerminateAfterWait, L"", 0, nullptr, coTerminateAfterWait, W::kWhenMarked,
     {kProcessesGroup, L"3"}, 14},
    {L"ShowFreePresets", &C::ShowFreePresets, L"", 1, nullptr, coShowFreePresets, W::kWhenMarked,
     {kMainGroup, L"3"}, 16},
    {L"JournalDirectory", &C::JournalDirectorySetting, L"", 0, ResolveJournalFolder, coJournalDirectory,
     W::kWhenMarked, {kMainGroup, L"4"}, 22},
    {L"JournalKeep", &C::JournalKeep, L"", 50, nullptr, coJournalKeep, W::kWhenMarked, {kMainGroup, L"5"}, 23},
    {L"KeepLayout", &C::KeepLayout, L"", 0, nullptr, coKeepLayout, W::kWhenMarked, {kMainGroup, L"6"}, 24},
    {L"ForbiddenActions", &C::ForbiddenActions, L"", 0, nullptr, coNone, W::kForbiddenMask,
     {kForbiddanceGroup, L"0"}, 19},
    {L"ForbiddenSections", &C::ForbiddenSections, L"", 0, nullptr, coNone, W::kForbiddenSections,
     {kForbiddanceGroup, L"4"}, 20},
    {L"GUIRectangle", &C::GUIRectangle, L"", 0, nullptr, coNone, W::kWindowPlacement, {kGuiGroup, L"4"}, 21},
    {.key = L"DefaultDirectory", .member = &C::DefaultDirectory, .resolve = ResolveDefaultDirectory},
    {.key = L"LogFile", .member = &C::LogFile, .resolve = ResolveLogFile},
    {.key = L"LogLevel", .member = &C::LogLevel, .defaultNumber = 3},
    {.key = L"PreferSystemDialogs", .member = &C::PreferSystemDialogs, .defaultNumber = 1},
    {.key = L"RussianSpeakingLCIDs", .member = &C::RussianSpeakingLCIDs, .defaultText = kDefaultRussianSpeakingLCIDs},
};

}  // namespace

std::span<const OptionBinding> OptionBindings() { return kOptionBindings; }

void ReadOption(TXIniDocument& doc, const OptionBinding& row, TMainConfiguration& config) {
  std::visit(
      [&](auto member) {
        using Value = std::remove_reference_t<decltype(config.*member)>;
        if constexpr (std::is_same_v<Value, std::wstring>)
          config.*member = doc.ExchangeString(row.key, row.defaultText);
        else if constexpr (std::is_same_v<Value, bool>)
          config.*member = doc.ExchangeBoolean(row.key, row.defaultNumber != 0);
        else
          config.*member = static_cast<Value>(doc.ExchangeInteger(row.key, row.defaultNumber));
      },
      row.member);
}

std::wstring OptionText(const OptionBinding& row, const TMainConfiguration& config) {
  return std::visit(
      [&](auto member) -> std::wstring {
        const auto& value = config.*member;
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, std::wstring>)
          return value;
        else if constexpr (std::is_same_v<Value, bool>)
          return value ? L"1" : L"0";
        else
          return IntToStr(value);
      },
      row.member);
}

}  // namespace zv
