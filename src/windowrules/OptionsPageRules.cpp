#include "windowrules/OptionsPageRules.h"

#include "foundation/TextUtils.h"
#include "windowrules/MainWindowRules.h"

namespace zv {
namespace {

struct ControlHelp {
  OptionControl control;
  const wchar_t* key;  // the binding whose help the control shows; nullptr: none
};

// Labels, edits and their "..." buttons explain the key they set; the hidden
// dialog box shares the terminate box's topic as it always did.
constexpr ControlHelp kControlHelp[] = {
    {OptionControl::kPage, nullptr},
    {OptionControl::kLanguageList, L"Language"},
    {OptionControl::kLanguageInfoBox, nullptr},
    {OptionControl::kLanguagesFolderLabel, L"LanguagesDirectory"},
    {OptionControl::kLanguagesFolderEdit, L"LanguagesDirectory"},
    {OptionControl::kResolvedBox, nullptr},
    {OptionControl::kCategoriesFolderLabel, L"PresetsDirectory"},
    {OptionControl::kCategoriesFolderEdit, L"PresetsDirectory"},
    {OptionControl::kFreePresetsFolderLabel, L"FreePresetsDirectory"},
    {OptionControl::kFreePresetsFolderEdit, L"FreePresetsDirectory"},
    {OptionControl::kShowFreePresets, L"ShowFreePresets"},
    {OptionControl::kJournalFolderLabel, L"JournalDirectory"},
    {OptionControl::kJournalFolderEdit, L"JournalDirectory"},
    {OptionControl::kJournalKeepLabel, L"JournalKeep"},
    {OptionControl::kJournalKeepEdit, L"JournalKeep"},
    {OptionControl::kKeepLayout, L"KeepLayout"},
    {OptionControl::kStayOnTop, L"TopMost"},
    {OptionControl::kSavePosition, L"GUIRectangle"},
    {OptionControl::kKeepProgressOpen, L"ShowProgress"},
    {OptionControl::kCloseAfterApplying, L"AutoClose"},
    {OptionControl::kExternalEditorLabel, L"ExternalEditor"},
    {OptionControl::kExternalEditorEdit, L"ExternalEditor"},
    {OptionControl::kWaitLabel, L"CloseProcessWait"},
    {OptionControl::kWaitEdit, L"CloseProcessWait"},
    {OptionControl::kMillisecondsLabel, L"CloseProcessWait"},
    {OptionControl::kTerminateProcess, L"TerminateAfterWait"},
    {OptionControl::kSystemDialogs, L"TerminateAfterWait"},
    {OptionControl::kForbiddenActionBox, L"ForbiddenActions"},
    {OptionControl::kForbiddenSectionsLabel, L"ForbiddenSections"},
    {OptionControl::kForbiddenSectionsEdit, L"ForbiddenSections"},
};

void Mark(TMainSettings& settings, const OptionBinding& row) {
  if (row.changed != coNone) settings.ChangedOptions[row.changed] = true;
}

}  // namespace

const OptionBinding* FindOptionBinding(std::wstring_view key) {
  for (const OptionBinding& row : OptionBindings())
    if (key == row.key) return &row;
  return nullptr;
}

void StoreOptionText(TMainSettings& settings, const HostContext& host, std::wstring_view key,
                     const std::wstring& text) {
  const OptionBinding* row = FindOptionBinding(key);
  const auto* member = row ? std::get_if<std::wstring TMainConfiguration::*>(&row->member) : nullptr;
  if (!member) return;
  Mark(settings, *row);
  settings.Configuration.*(*member) = text;
  if (row->resolve) row->resolve(settings.Configuration, host);
}

void StoreOptionSwitch(TMainSettings& settings, std::wstring_view key, bool ticked) {
  const OptionBinding* row = FindOptionBinding(key);
  const auto* member = row ? std::get_if<bool TMainConfiguration::*>(&row->member) : nullptr;
  if (!member) return;
  Mark(settings, *row);
  settings.Configuration.*(*member) = ticked;
}

void MarkOptionsSetByFilling(TMainSettings& settings, TProgramState& state) {
  MarkOptionsFilledByTheWindow(settings);
  state.ForbiddenEdited = false;
}

int32_t NumberFromText(const std::wstring& text, int32_t current) {
  const int32_t value = ParseLeadingInteger(text);
  return value >= -1 ? value : current;
}

uint8_t ForbiddenMaskFromBoxes(const ForbiddenBoxes& ticked) {
  uint8_t mask = 0;
  for (size_t i = 0; i < ticked.size(); ++i)
    if (ticked[i]) mask |= static_cast<uint8_t>(1u << i);
  return mask;
}

ForbiddenBoxes ForbiddenBoxesOf(const TForbiddenActions& forbidden) {
  ForbiddenBoxes ticked{};
  for (size_t i = 0; i < ticked.size(); ++i) ticked[i] = forbidden.IsActionForbidden(static_cast<int>(i));
  return ticked;
}

void StoreForbiddenMask(TMainSettings& settings, TProgramState& state, const ForbiddenBoxes& ticked) {
  settings.Forbidden.SetActions(ForbiddenMaskFromBoxes(ticked));
  state.ForbiddenEdited = true;
}

void StoreForbiddenSections(TMainSettings& settings, TProgramState& state, const std::wstring& text) {
  settings.Configuration.ForbiddenSections = text;
  settings.Forbidden.SetSections(text);
  state.ForbiddenEdited = true;
}

std::wstring LanguageOfEntry(int index, const std::wstring& entryText) {
  return index < 1 ? std::wstring() : entryText;
}

int HelpTopicOf(OptionControl control) {
  for (const ControlHelp& entry : kControlHelp) {
    if (entry.control != control) continue;
    const OptionBinding* row = entry.key ? FindOptionBinding(entry.key) : nullptr;
    return row ? row->helpTopic : 0;
  }
  return 0;
}

std::wstring OptionLabel(const TLanguage& language, const OptionBinding& row) {
  if (!row.label.section) return {};
  for (const TLanguageTextRow& text : InterfaceTextTable())
    if (SameTextNoCase(text.Section, row.label.section) && SameTextNoCase(text.Key, row.label.key))
      return language.Text(text.Text);
  return {};
}

}  // namespace zv
