#include "config/MainConfiguration.h"

#include "config/ConfigDocument.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

constexpr wchar_t kConfigurationSection[] = L"Configuration";
constexpr wchar_t kDefaultRussianSpeakingLCIDs[] = L"1049,1058,1059,1064,1067,1087,1088,1092,2073,2092,2115";
constexpr wchar_t kDefaultExternalEditor[] = L"notepad.exe";
constexpr wchar_t kDefaultLogFileName[] = L"zarvo.log";

// A folder key: the text as read goes to `setting`, the folder rule's result
// to `resolved`.
void ReadFolder(TXIniDocument& doc, const wchar_t* key, const std::wstring& defaultFolder, const HostContext& host,
                std::wstring& setting, std::wstring& resolved) {
  setting = doc.ExchangeString(key, std::wstring());
  resolved = ResolveMainFolder(setting, defaultFolder, host);
}

std::wstring ResolveLogFile(const std::wstring& setting, const HostContext& host) {
  if (setting.empty()) return host.programFolder + kDefaultLogFileName;
  return IsAbsolutePath(setting) ? setting : host.programFolder + setting;
}

// The keys that name folders and files. FreePresetsDirectory defaults to the
// resolved PresetsDirectory, so it is read after it.
void ReadPathKeys(TXIniDocument& doc, const HostContext& host, TMainConfiguration& c) {
  std::wstring unused;
  ReadFolder(doc, L"PresetsDirectory", DefaultPresetsDirectory(host), host, c.PresetsDirectorySetting,
             c.PresetsDirectory);
  ReadFolder(doc, L"DefaultDirectory", host.programFolder, host, unused, c.DefaultDirectory);
  c.LogFile = ResolveLogFile(doc.ExchangeString(L"LogFile", std::wstring()), host);
  ReadFolder(doc, L"LanguagesDirectory", DefaultLanguagesDirectory(host), host, c.LanguagesDirectorySetting,
             c.LanguagesDirectory);
  c.ExternalEditorSetting = doc.ExchangeString(L"ExternalEditor", std::wstring());
  c.ExternalEditor = ResolveExternalEditor(c.ExternalEditorSetting, host);
  ReadFolder(doc, L"FreePresetsDirectory", c.PresetsDirectory, host, c.FreePresetsDirectorySetting,
             c.FreePresetsDirectory);
}

void ReadOptionKeys(TXIniDocument& doc, TMainConfiguration& c) {
  c.LogLevel = static_cast<uint8_t>(doc.ExchangeInteger(L"LogLevel", 3));
  c.TopMost = doc.ExchangeBoolean(L"TopMost", true);
  c.AutoClose = doc.ExchangeBoolean(L"AutoClose", false);
  c.LastCategory = doc.ExchangeString(L"LastCategory", std::wstring());
  c.Language = doc.ExchangeString(L"Language", std::wstring());
  c.ShowProgress = doc.ExchangeBoolean(L"ShowProgress", true);
  c.CloseProcessWait = doc.ExchangeInteger(L"CloseProcessWait", 3000);
  c.TerminateAfterWait = doc.ExchangeBoolean(L"TerminateAfterWait", false);
  c.ShowFreePresets = doc.ExchangeBoolean(L"ShowFreePresets", true);
  c.PreferSystemDialogs = doc.ExchangeBoolean(L"PreferSystemDialogs", true);
  c.RussianSpeakingLCIDs = doc.ExchangeString(L"RussianSpeakingLCIDs", kDefaultRussianSpeakingLCIDs);
  c.ForbiddenActions = doc.ExchangeInteger(L"ForbiddenActions", 0);
  c.ForbiddenSections = doc.ExchangeString(L"ForbiddenSections", std::wstring());
  c.GUIRectangle = doc.ExchangeString(L"GUIRectangle", std::wstring());
}

// --- saving: one row per option, in the order they are written ---

struct SaveInput {
  const TMainSettings& settings;
  const TProgramState& state;
  const TWindowPlacement& placement;
};

// `value` gives the text to write; an empty text deletes the key.
struct SaveRow {
  const wchar_t* key;
  bool (*applies)(const SaveInput&);
  std::wstring (*value)(const SaveInput&);
};

bool Always(const SaveInput&) { return true; }

template <ChangedOption N>
bool Marked(const SaveInput& in) {
  return in.settings.ChangedOptions[N];
}

template <std::wstring TMainConfiguration::*Field>
std::wstring Text(const SaveInput& in) {
  return in.settings.Configuration.*Field;
}

template <bool TMainConfiguration::*Field>
std::wstring Flag(const SaveInput& in) {
  return in.settings.Configuration.*Field ? L"1" : L"0";
}

std::wstring WaitValue(const SaveInput& in) { return IntToStr(in.settings.Configuration.CloseProcessWait); }

bool ActionsEditable(const SaveInput& in) { return in.state.ForbiddenEdited && !in.state.ForbiddenActionsOverridden; }

bool SectionsEditable(const SaveInput& in) {
  return in.state.ForbiddenEdited && !in.state.ForbiddenSectionsOverridden;
}

std::wstring ActionsMask(const SaveInput& in) {
  const uint8_t mask = in.settings.Forbidden.GetActions();
  return mask == 0 ? std::wstring() : IntToStr(mask);
}

std::wstring SectionsText(const SaveInput& in) { return in.settings.Forbidden.GetSectionsText(); }

std::wstring Placement(const SaveInput& in) {
  return GUIRectangleToSave(in.placement, in.state, in.settings.Configuration);
}

using C = TMainConfiguration;
constexpr SaveRow kSaveRows[] = {
    {L"PresetsDirectory", Marked<coPresetsDirectory>, Text<&C::PresetsDirectorySetting>},
    {L"LastCategory", Always, Text<&C::LastCategory>},
    {L"Language", Marked<coLanguage>, Text<&C::Language>},
    {L"LanguagesDirectory", Marked<coLanguagesDirectory>, Text<&C::LanguagesDirectorySetting>},
    {L"ExternalEditor", Marked<coExternalEditor>, Text<&C::ExternalEditorSetting>},
    {L"FreePresetsDirectory", Marked<coFreePresetsDirectory>, Text<&C::FreePresetsDirectorySetting>},
    {L"TopMost", Marked<coTopMost>, Flag<&C::TopMost>},
    {L"AutoClose", Marked<coAutoClose>, Flag<&C::AutoClose>},
    {L"ShowProgress", Marked<coShowProgress>, Flag<&C::ShowProgress>},
    {L"CloseProcessWait", Marked<coCloseProcessWait>, WaitValue},
    {L"TerminateAfterWait", Marked<coTerminateAfterWait>, Flag<&C::TerminateAfterWait>},
    {L"ShowFreePresets", Marked<coShowFreePresets>, Flag<&C::ShowFreePresets>},
    {L"ForbiddenActions", ActionsEditable, ActionsMask},
    {L"ForbiddenSections", SectionsEditable, SectionsText},
    {L"GUIRectangle", Always, Placement},
};

}  // namespace

std::wstring DefaultPresetsDirectory(const HostContext& host) { return host.programFolder + L"Presets" + kSep; }

std::wstring DefaultLanguagesDirectory(const HostContext& host) { return host.programFolder + L"Languages" + kSep; }

std::wstring ResolveMainFolder(const std::wstring& setting, const std::wstring& defaultFolder,
                               const HostContext& host) {
  if (setting.empty()) return defaultFolder;
  return IncludeTrailingSeparator(IsAbsolutePath(setting) ? setting : host.programFolder + setting);
}

std::wstring ResolveExternalEditor(const std::wstring& setting, const HostContext& host) {
  if (setting.empty()) return kDefaultExternalEditor;
  std::wstring editor = setting;
  ResolvePath(L"", L"", L"", editor, host.env());
  return editor;
}

TMainConfiguration ReadMainConfiguration(TXIniDocument& doc, const HostContext& host) {
  doc.Mode = ReadMode;
  doc.SelectSection(kConfigurationSection);
  TMainConfiguration config;
  ReadPathKeys(doc, host, config);
  ReadOptionKeys(doc, config);
  config.RussianSpeakingCached = false;
  return config;
}

std::shared_ptr<TMainSettings> LoadMainSettings(const HostContext& host) {
  auto settings = std::make_shared<TMainSettings>();
  auto doc = OpenConfigForReading(host.programFolder + kConfigFileName, &settings->ConfigurationUnreadable);
  settings->Configuration = ReadMainConfiguration(*doc, host);
  settings->PreActions = ReadActionList(*doc, L"PreActions");
  settings->PostActions = ReadActionList(*doc, L"PostActions");
  settings->Forbidden.SetActions(static_cast<uint8_t>(settings->Configuration.ForbiddenActions & 0xFF));
  settings->Forbidden.SetSections(settings->Configuration.ForbiddenSections);
  return settings;
}

std::shared_ptr<TMainSettings> NewEmptyMainSettings(const HostContext& host) {
  auto settings = std::make_shared<TMainSettings>();
  settings->Configuration.DefaultDirectory = host.programFolder;
  return settings;
}

bool IsRussianSpeaking(TMainConfiguration& config) {
  if (config.RussianSpeakingCached) return true;
  std::wstring rest = config.RussianSpeakingLCIDs;
  while (!rest.empty()) {
    if (CutToken(rest, L",") == config.LanguageLCID) {
      config.RussianSpeakingCached = true;
      return true;
    }
  }
  return false;
}

void SaveMainConfiguration(const HostContext& host, const TMainSettings& settings, const TProgramState& state,
                           const TWindowPlacement& placement) {
  if (settings.ConfigurationUnreadable) return;
  auto doc = OpenXIni(host.programFolder + kConfigFileName, /*caseSensitive=*/true, /*autoSave=*/false);
  if (!doc) return;
  doc->Mode = WriteMode;
  doc->SelectSection(kConfigurationSection);
  const SaveInput input{settings, state, placement};
  for (const SaveRow& row : kSaveRows) {
    if (!row.applies(input)) continue;
    const std::wstring value = row.value(input);
    if (value.empty())
      doc->DeleteCurrentKey(row.key);
    else
      doc->ExchangeString(row.key, value);
  }
  doc->SaveIfModified();
}

}  // namespace zv
