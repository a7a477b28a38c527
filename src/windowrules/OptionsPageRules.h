#pragma once
// What the Options page does to the settings, without a window: each control
// reaches its setting through the option bindings, so the page, loading and
// saving agree on every key.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/OptionBindings.h"
#include "config/ZvTypeDefs.h"
#include "lang/Language.h"
#include "platform/HostContext.h"

namespace zv {

// A folder or editor edit changed: marks the option, stores `text` as its
// Setting and resolves it (the resolved field changes with it).
void StoreOptionText(TMainSettings& settings, const HostContext& host, Option option, const std::wstring& text);
// A check box bound to a switch was clicked: marks the option and stores it.
void StoreOptionSwitch(TMainSettings& settings, Option option, bool ticked);
// A number box's text changed: its number (NumberFromText) is stored; it is
// marked when it differs from the stored one, unless the row marks it only
// when its box is left (OptionHook::kMarkWhenLeft).
void StoreOptionNumber(TMainSettings& settings, Option option, const std::wstring& text);
// The box of a kMarkWhenLeft number was left: marks it; the text to show.
std::wstring LeaveOptionNumber(TMainSettings& settings, Option option);
void MarkOption(TMainSettings& settings, Option option);

// The rows the Options page shows in `group`, top to bottom.
std::vector<const OptionBinding*> OptionRowsOf(OptionGroup group);

// Filling the page sets the folder and editor edits and runs the click
// actions of three boxes, and each of those marks its key (the rows
// markedByFilling): so closing the window writes these keys even when the
// user touched nothing. Also clears ForbiddenEdited, which filling the
// forbidden sections edit set.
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

// The caption a language gives the control of a binding (its label).
std::wstring OptionLabel(const TLanguage& language, const OptionBinding& row);
// The text a language has for `key`; empty for none.
std::wstring LanguageKeyText(const TLanguage& language, const LanguageTextKey& key);

}  // namespace zv
