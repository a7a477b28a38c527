#pragma once
// The records shared by the configuration, the catalogue and the engine.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/ForbiddenActions.h"
#include "foundation/XIniFile.h"

namespace zv {

// Program-wide settings from the main Config.ini. A field ending in Setting
// holds the text as read; the field without it holds the resolved value.
struct TMainConfiguration {
  std::wstring PresetsDirectory;
  std::wstring PresetsDirectorySetting;
  std::wstring DefaultDirectory;
  std::wstring LogFile;
  uint8_t LogLevel = 0;
  bool TopMost = false;
  bool AutoClose = false;
  std::wstring LastCategory;
  std::wstring Language;
  std::wstring LanguageLCID;
  std::wstring LanguagesDirectory;
  std::wstring LanguagesDirectorySetting;
  bool ShowProgress = false;
  std::wstring ExternalEditor;
  std::wstring ExternalEditorSetting;
  int32_t CloseProcessWait = 0;
  bool TerminateAfterWait = false;
  std::wstring FreePresetsDirectory;
  std::wstring FreePresetsDirectorySetting;
  bool ShowFreePresets = false;
  bool PreferSystemDialogs = false;
  std::wstring RussianSpeakingLCIDs;
  int32_t ForbiddenActions = 0;
  std::wstring ForbiddenSections;
  std::wstring GUIRectangle;
  // Where each application of a preset records what undoes it, and how many
  // of those entries are kept.
  std::wstring JournalDirectory;
  std::wstring JournalDirectorySetting;
  int32_t JournalKeep = 0;
  // A save of another program's INI file changes only the lines a preset
  // changed; categories and presets may set it for themselves.
  bool KeepLayout = false;
  bool RussianSpeakingCached = false;
  // The LanguageLCID that IsRussianSpeaking last answered "no" for: the
  // catalogue asks three times per preset, and splitting the list each time
  // was a third of loading it.
  std::optional<std::wstring> NotRussianSpeakingLCID;
};

inline constexpr int kChangedOptionCount = 16;

// Indexes of TMainSettings::ChangedOptions, one per option of the Options
// page; entries 0 and 12 are never used (0 stands for "no mark").
enum ChangedOption : int {
  coNone = 0,
  coPresetsDirectory = 1,
  coTopMost = 2,
  coAutoClose = 3,
  coLanguage = 4,
  coLanguagesDirectory = 5,
  coShowProgress = 6,
  coExternalEditor = 7,
  coCloseProcessWait = 8,
  coTerminateAfterWait = 9,
  coFreePresetsDirectory = 10,
  coShowFreePresets = 11,
  coJournalDirectory = 13,
  coJournalKeep = 14,
  coKeepLayout = 15,
};

struct TMainSettings {
  TMainConfiguration Configuration;
  // Marked by the Options page; only marked options are written back.
  std::array<bool, kChangedOptionCount> ChangedOptions{};
  TStringList PreActions;
  TStringList PostActions;
  TForbiddenActions Forbidden;
  // Config.ini existed but could not be read: these are defaults, and saving
  // them would overwrite settings the program never saw.
  bool ConfigurationUnreadable = false;
};

// State kept beside MainSettings for the whole run.
struct TProgramState {
  bool ForbiddenEdited = false;
  bool ForbiddenActionsOverridden = false;
  bool ForbiddenSectionsOverridden = false;
  std::wstring MaximizedRectangle;
};

struct TCategoryConfiguration {
  std::wstring DefaultDirectory;
  std::wstring DefaultFile;
  std::wstring PreviewsDirectory;
  std::wstring Name;
  std::wstring Description;
  std::wstring LastPreset;
  int32_t CloseProcessWait = 0;
  bool TerminateAfterWait = false;
  bool KeepLayout = false;
  std::wstring PreviewTemplate;
};

struct TCategoryInfo {
  TCategoryConfiguration Configuration;
  TStringList PreActions;
  TStringList PostActions;
  std::shared_ptr<TMainSettings> MainSettings;
  std::wstring FolderPath;  // ends with a separator
  std::wstring FolderName;
};

struct TPresetConfiguration {
  std::wstring DefaultDirectory;
  std::wstring DefaultFile;
  std::wstring Preview;
  std::wstring Name;
  std::wstring Description;
  std::wstring Author;
  int32_t CloseProcessWait = 0;
  bool TerminateAfterWait = false;
  bool KeepLayout = false;
};

struct TPresetInfo {
  TPresetConfiguration Configuration;
  TStringList PreActions;
  TStringList PostActions;
  std::shared_ptr<TCategoryInfo> Category;
  std::wstring FilePath;
  std::wstring FileName;
};

}  // namespace zv
