#pragma once
// What the Options page does to the settings, without a window: each control
// reaches its setting through the option bindings, so the page, loading and
// saving agree on every key.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/OptionBindings.h"
#include "config/ZvTypeDefs.h"
#include "lang/Language.h"
#include "platform/HostContext.h"

namespace zv {

// The option binding of `key`; nullptr for a key the table lacks.
const OptionBinding* FindOptionBinding(std::wstring_view key);

// A folder or editor edit changed: marks the key, stores `text` as its
// Setting and resolves it (the resolved field changes with it).
void StoreOptionText(TMainSettings& settings, const HostContext& host, std::wstring_view key,
                     const std::wstring& text);
// A check box bound to a switch was clicked: marks the key and stores it.
void StoreOptionSwitch(TMainSettings& settings, std::wstring_view key, bool ticked);

// Filling the page sets the folder and editor edits and runs the click
// actions of three boxes, and each of those marks its key: so closing the
// window writes these keys even when the user touched nothing. Also clears
// ForbiddenEdited, which filling the forbidden sections edit set.
void MarkOptionsSetByFilling(TMainSettings& settings, TProgramState& state);

// A number box's text changed (the wait, the journal entries kept): its
// leading integer (empty text is 0) when that is -1 or more, else `current`.
int32_t NumberFromText(const std::wstring& text, int32_t current);

// The six forbidden-action boxes in mask order: [PreActions] in main
// config, in category, in preset; [PostActions] in preset, in category, in
// main config.
using ForbiddenBoxes = std::array<bool, TForbiddenActions::kSwitchCount>;
uint8_t ForbiddenMaskFromBoxes(const ForbiddenBoxes& ticked);
ForbiddenBoxes ForbiddenBoxesOf(const TForbiddenActions& forbidden);
// A box was clicked, or the sections edit changed: the lists are rebuilt
// and marked edited.
void StoreForbiddenMask(TMainSettings& settings, TProgramState& state, const ForbiddenBoxes& ticked);
void StoreForbiddenSections(TMainSettings& settings, TProgramState& state, const std::wstring& text);

// Language after entry `index` of the language list was chosen: entry 0
// (the "not set" entry) and no entry give the empty name.
std::wstring LanguageOfEntry(int index, const std::wstring& entryText);

// The controls of the Options page that explain a key when the mouse enters
// them, or show nothing (the read-only boxes, the page itself).
enum class OptionControl {
  kPage,
  kLanguageList,
  kLanguageInfoBox,
  kLanguagesFolderLabel,
  kLanguagesFolderEdit,
  kResolvedBox,
  kCategoriesFolderLabel,
  kCategoriesFolderEdit,
  kFreePresetsFolderLabel,
  kFreePresetsFolderEdit,
  kShowFreePresets,
  kJournalFolderLabel,
  kJournalFolderEdit,
  kJournalKeepLabel,
  kJournalKeepEdit,
  kKeepLayout,
  kStayOnTop,
  kSavePosition,
  kKeepProgressOpen,
  kCloseAfterApplying,
  kExternalEditorLabel,
  kExternalEditorEdit,
  kWaitLabel,
  kWaitEdit,
  kMillisecondsLabel,
  kTerminateProcess,
  kSystemDialogs,
  kForbiddenActionBox,
  kForbiddenSectionsLabel,
  kForbiddenSectionsEdit,
};

// The help topic the control shows (0: none), taken from the binding of the
// key behind it.
int HelpTopicOf(OptionControl control);

// The caption a language gives the control of a binding (its label).
std::wstring OptionLabel(const TLanguage& language, const OptionBinding& row);

}  // namespace zv
