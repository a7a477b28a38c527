/*
 * Describes each main option in one table row: its key, its member in TMainConfiguration, its
 * default, its resolve step, its write rule and its control. Loading calls ReadOption and then the
 * resolve step, row by row; saving turns members back into text with OptionText. Rows stand in the
 * order of the Option enum, which Binding relies on and a static_assert checks. Several options
 * have two members, the text from the file, which is what gets saved, and the resolved path.
 */
#include "config/OptionBindings.h"

#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/XIniFile.h"

namespace zv {
namespace {

// No spaces after the commas: IsRussianSpeaking compares entries exactly, so an entry with a
// leading space would not match 1058.
constexpr wchar_t kDefaultRussianSpeakingLCIDs[] = L"1049,1058,1059,1064,1067,1087,1088,1092,2073,2092,2115";
constexpr wchar_t kDefaultLogFileName[] = L"zarvo.log";
constexpr wchar_t kDefaultExternalEditor[] = L"notepad.exe";

// Reads the Setting member and fills the resolved one. Keeping them apart lets a save write back a
// relative folder as the user entered it instead of an absolute path.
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
  // Replacing the text loses nothing, because this row is not written back. An empty setting gives
  // the program folder itself.
  c.DefaultDirectory = ResolveMainFolder(c.DefaultDirectory, host.programFolder, host);
}

void ResolveLogFile(TMainConfiguration& c, const HostContext& host) {
  // This names a file, so ResolveMainFolder, which adds a trailing separator, would not do. A
  // relative logs\a.log lands under the program folder, and an absolute path is kept.
  if (c.LogFile.empty())
    c.LogFile = host.programFolder + kDefaultLogFileName;
  else if (!IsAbsolutePath(c.LogFile))
    c.LogFile = host.programFolder + c.LogFile;
}

using C = TMainConfiguration;
using W = OptionWrite;
using O = Option;
using K = OptionControlKind;
using G = OptionGroup;
using H = OptionHook;
constexpr wchar_t kLanguageGroup[] = L"UI-Config-Language";
constexpr wchar_t kMainGroup[] = L"UI-Config-Main";
constexpr wchar_t kGuiGroup[] = L"UI-Config-GUI";
constexpr wchar_t kEditorGroup[] = L"UI-Config-Editor";
constexpr wchar_t kProcessesGroup[] = L"UI-Config-Processes";
constexpr wchar_t kForbiddanceGroup[] = L"UI-Config-Forbiddance";

// Rows that are never written come last; their order among themselves only
// matters for a resolve step that reads another row.
constexpr OptionBinding kOptionBindings[] = {
    {O::kPresetsDirectory, L"PresetsDirectory", &C::PresetsDirectorySetting, L"", 0, ResolvePresetsFolder,
     coPresetsDirectory, W::kWhenMarked, {kMainGroup, L"1"}, 1, K::kFolder, G::kMain, 1, H::kNone,
     &C::PresetsDirectory, {}, true},
    {O::kLastCategory, L"LastCategory", &C::LastCategory, L"", 0, nullptr, coNone, W::kAlways},
    {O::kLanguage, L"Language", &C::Language, L"", 0, nullptr, coLanguage, W::kWhenMarked, {kLanguageGroup, L"1"}, 9,
     K::kList, G::kLanguage, 1, H::kLoadLanguage},
    {O::kLanguagesDirectory, L"LanguagesDirectory", &C::LanguagesDirectorySetting, L"", 0, ResolveLanguagesFolder,
     coLanguagesDirectory, W::kWhenMarked, {kLanguageGroup, L"2"}, 10, K::kFolder, G::kLanguage, 2,
     H::kMarkWhenBrowsed, &C::LanguagesDirectory, {}, true},
    {O::kExternalEditor, L"ExternalEditor", &C::ExternalEditorSetting, L"", 0, ResolveEditor, coExternalEditor,
     W::kWhenMarked, {kEditorGroup, L"1"}, 12, K::kFile, G::kEditor, 1, H::kNone, &C::ExternalEditor, {}, true},
    {O::kFreePresetsDirectory, L"FreePresetsDirectory", &C::FreePresetsDirectorySetting, L"", 0,
     ResolveFreePresetsFolder, coFreePresetsDirectory, W::kWhenMarked, {kMainGroup, L"2"}, 15, K::kFolder, G::kMain,
     2, H::kNone, &C::FreePresetsDirectory, {}, true},
    {O::kTopMost, L"TopMost", &C::TopMost, L"", 1, nullptr, coTopMost, W::kWhenMarked, {kGuiGroup, L"1"}, 5,
     K::kSwitch, G::kGui, 1, H::kStayOnTop, nullptr, {}, true},
    {O::kAutoClose, L"AutoClose", &C::AutoClose, L"", 0, nullptr, coAutoClose, W::kWhenMarked, {kGuiGroup, L"2"}, 6,
     K::kSwitch, G::kGui, 4, H::kNone, nullptr, {}, true},
    {O::kShowProgress, L"ShowProgress", &C::ShowProgress, L"", 1, nullptr, coShowProgress, W::kWhenMarked,
     {kGuiGroup, L"3"}, 11, K::kSwitch, G::kGui, 3, H::kNone, nullptr, {}, true},
    {O::kCloseProcessWait, L"CloseProcessWait", &C::CloseProcessWait, L"", 3000, nullptr, coCloseProcessWait,
     W::kWhenMarked, {kProcessesGroup, L"1"}, 13, K::kNumber, G::kProcesses, 1, H::kMarkWhenLeft, nullptr,
     {kProcessesGroup, L"2"}},
    {O::kTerminateAfterWait, L"TerminateAfterWait", &C::TerminateAfterWait, L"", 0, nullptr, coTerminateAfterWait,
     W::kWhenMarked, {kProcessesGroup, L"3"}, 14, K::kSwitch, G::kProcesses, 2},
    {O::kShowFreePresets, L"ShowFreePresets", &C::ShowFreePresets, L"", 1, nullptr, coShowFreePresets,
     W::kWhenMarked, {kMainGroup, L"3"}, 16, K::kSwitch, G::kMain, 3, H::kRereadCatalogue},
    {O::kJournalDirectory, L"JournalDirectory", &C::JournalDirectorySetting, L"", 0, ResolveJournalFolder,
     coJournalDirectory, W::kWhenMarked, {kMainGroup, L"4"}, 22, K::kFolder, G::kMain, 4, H::kNone,
     &C::JournalDirectory},
    {O::kJournalKeep, L"JournalKeep", &C::JournalKeep, L"", 50, nullptr, coJournalKeep, W::kWhenMarked,
     {kMainGroup, L"5"}, 23, K::kNumber, G::kMain, 5},
    {O::kKeepLayout, L"KeepLayout", &C::KeepLayout, L"", 0, nullptr, coKeepLayout, W::kWhenMarked,
     {kMainGroup, L"6"}, 24, K::kSwitch, G::kMain, 6},
    {O::kForbiddenActions, L"ForbiddenActions", &C::ForbiddenActions, L"", 0, nullptr, coNone, W::kForbiddenMask,
     {kForbiddanceGroup, L"0"}, 19, K::kActionBoxes, G::kForbiddance, 1, H::kForbiddenLists},
    {O::kForbiddenSections, L"ForbiddenSections", &C::ForbiddenSections, L"", 0, nullptr, coNone,
     W::kForbiddenSections, {kForbiddanceGroup, L"4"}, 20, K::kText, G::kForbiddance, 2, H::kForbiddenLists},
    {O::kGUIRectangle, L"GUIRectangle", &C::GUIRectangle, L"", 0, nullptr, coNone, W::kWindowPlacement,
     {kGuiGroup, L"4"}, 21, K::kSwitch, G::kGui, 2},
    {.id = O::kDefaultDirectory, .key = L"DefaultDirectory", .member = &C::DefaultDirectory,
     .resolve = ResolveDefaultDirectory},
    {.id = O::kLogFile, .key = L"LogFile", .member = &C::LogFile, .resolve = ResolveLogFile},
    {.id = O::kLogLevel, .key = L"LogLevel", .member = &C::LogLevel, .defaultNumber = 3},
    {.id = O::kPreferSystemDialogs, .key = L"PreferSystemDialogs", .member = &C::PreferSystemDialogs,
     .defaultNumber = 1},
    {.id = O::kRussianSpeakingLCIDs, .key = L"RussianSpeakingLCIDs", .member = &C::RussianSpeakingLCIDs,
     .defaultText = kDefaultRussianSpeakingLCIDs},
};

// Binding() finds a row by its place.
constexpr bool RowsInOptionOrder() {
  // Checks each row's id against its index and then the number of rows, so a swapped, missing or
  // extra row is caught.
  for (size_t i = 0; i < std::size(kOptionBindings); ++i)
    if (static_cast<size_t>(kOptionBindings[i].id) != i) return false;
  return std::size(kOptionBindings) == kOptionCount;
}
// A failed check stops the build, so a new Option needs its row at the same position as its
// enumerator. The enum order thereby fixes the resolve order too: kPresetsDirectory has to stay
// ahead of kFreePresetsDirectory.
static_assert(RowsInOptionOrder());

}  // namespace

// The span views a constant table with static lifetime, so callers may keep it, and references to
// its rows, for the whole run.
std::span<const OptionBinding> OptionBindings() { return kOptionBindings; }

// The enumerator is the index and there is no range check, so `option` must be one that has a row.
const OptionBinding& Binding(Option option) { return kOptionBindings[static_cast<size_t>(option)]; }

std::wstring DefaultPresetsDirectory(const HostContext& host) { return host.programFolder + L"Presets" + kSep; }

std::wstring DefaultLanguagesDirectory(const HostContext& host) { return host.programFolder + L"Languages" + kSep; }

std::wstring ResolveMainFolder(const std::wstring& setting, const std::wstring& defaultFolder,
                               const HostContext& host) {
  if (setting.empty()) return defaultFolder;
  return IncludeTrailingSeparator(IsAbsolutePath(setting) ? setting : host.programFolder + setting);
}

// The default is returned as a bare program name. A name from the file goes through ResolvePath
// with three empty bases, so no folder is offered for it, but environment variables in it can be
// expanded.
std::wstring ResolveExternalEditor(const std::wstring& setting, const HostContext& host) {
  if (setting.empty()) return kDefaultExternalEditor;
  std::wstring editor = setting;
  ResolvePath(L"", L"", L"", editor, host.env());
  return editor;
}


// The visit turns row.member into a typed member pointer, and the member's type picks the Exchange
// call. The document must be in ReadMode with [Configuration] selected, which
// ReadMainConfiguration sees to. defaultNumber serves switches as well: the 1 of TopMost means
// true, the 0 of AutoClose false. A member that is neither text nor bool takes the number branch,
// where the cast may narrow the value.
void ReadOption(TXIniDocument& doc, const OptionBinding& row, TMainConfiguration& config) {
  std::visit(
      [&](auto member) {
        using Value = std::remove_reference_t<decltype(config.*member)>;
        // decltype of config.*member is a reference; unless that is stripped, neither type test
        // would match.
        if constexpr (std::is_same_v<Value, std::wstring>)
          config.*member = doc.ExchangeString(row.key, row.defaultText);
        else if constexpr (std::is_same_v<Value, bool>)
          config.*member = doc.ExchangeBoolean(row.key, row.defaultNumber != 0);
        else
          config.*member = static_cast<Value>(doc.ExchangeInteger(row.key, row.defaultNumber));
      },
      row.member);
}

// The counterpart of ReadOption for saving. Text goes out as stored, so an empty string makes
// SaveMainConfiguration delete the key, while a false switch or a zero number gives "0" and is
// written.
std::wstring OptionText(const OptionBinding& row, const TMainConfiguration& config) {
  return std::visit(
      [&](auto member) -> std::wstring {
        const auto& value = config.*member;
        using Value = std::remove_cvref_t<decltype(value)>;
        // `value` is a reference to const, so both parts have to be stripped before the type tests
        // can match.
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
