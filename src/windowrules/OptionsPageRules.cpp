/*
 * Carries edits made on the Options page into the settings and flags the touched keys as changed.
 * The Store functions fetch the option's row with Binding, and the row's member pointer tells
 * which field of Configuration to write. Forbidden actions take another path: a bit mask and a
 * sections text go to settings.Forbidden, with ForbiddenEdited in the program state as their
 * change flag.
 */
#include "windowrules/OptionsPageRules.h"

#include <algorithm>

#include "foundation/TextUtils.h"
#include "windowrules/MainWindowRules.h"

namespace zv {
namespace {

void Mark(TMainSettings& settings, const OptionBinding& row) {
  // A row with coNone has no change flag, so marking it does nothing.
  if (row.changed != coNone) settings.ChangedOptions[row.changed] = true;
}

}  // namespace

void MarkOption(TMainSettings& settings, Option option) { Mark(settings, Binding(option)); }

void StoreOptionText(TMainSettings& settings, const HostContext& host, Option option, const std::wstring& text) {
  const OptionBinding& row = Binding(option);
  const auto* member = std::get_if<std::wstring TMainConfiguration::*>(&row.member);
  // get_if gives null when the row is bound to a field of another type. Returning before Mark
  // keeps a key from being flagged when no value was stored.
  if (!member) return;
  Mark(settings, row);
  settings.Configuration.*(*member) = text;
  // resolve receives the configuration, not the text, so the new text has to be stored first.
  if (row.resolve) row.resolve(settings.Configuration, host);
}

void StoreOptionSwitch(TMainSettings& settings, Option option, bool ticked) {
  const OptionBinding& row = Binding(option);
  const auto* member = std::get_if<bool TMainConfiguration::*>(&row.member);
  if (!member) return;
  Mark(settings, row);
  settings.Configuration.*(*member) = ticked;
}

void StoreOptionNumber(TMainSettings& settings, Option option, const std::wstring& text) {
  const OptionBinding& row = Binding(option);
  const auto* member = std::get_if<int32_t TMainConfiguration::*>(&row.member);
  if (!member) return;
  int32_t& stored = settings.Configuration.*(*member);
  const int32_t number = NumberFromText(text, stored);
  // stored refers into the configuration, so the comparison must come before the assignment. A
  // refused text such as "-5" makes number equal to stored, and nothing is marked.
  if (row.hook != OptionHook::kMarkWhenLeft && number != stored) Mark(settings, row);
  stored = number;
}

std::wstring LeaveOptionNumber(TMainSettings& settings, Option option) {
  const OptionBinding& row = Binding(option);
  Mark(settings, row);
  return OptionText(row, settings.Configuration);
}

std::vector<const OptionBinding*> OptionRowsOf(OptionGroup group) {
  std::vector<const OptionBinding*> rows;
  for (const OptionBinding& row : OptionBindings())
    if (row.group == group && row.control != OptionControlKind::kNone) rows.push_back(&row);
  // Rows with an equal place keep the order of the binding table, which a plain sort would not
  // promise.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const OptionBinding* a, const OptionBinding* b) { return a->place < b->place; });
  return rows;
}

void MarkOptionsSetByFilling(TMainSettings& settings, TProgramState& state) {
  MarkOptionsFilledByTheWindow(settings);
  state.ForbiddenEdited = false;
}

int32_t NumberFromText(const std::wstring& text, int32_t current) {
  const int32_t value = ParseLeadingInteger(text);
  // With current at 30, "12" gives 12, "-1" gives -1 and "-5" leaves 30.
  return value >= -1 ? value : current;
}

uint8_t ForbiddenMaskFromBoxes(const ForbiddenBoxes& ticked) {
  uint8_t mask = 0;
  // Bit i stands for box i: boxes 0 and 3 ticked give 1 + 8 = 9.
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
  // The text is held both in the configuration and in the forbidden lists, so the two are changed
  // together.
  settings.Configuration.ForbiddenSections = text;
  settings.Forbidden.SetSections(text);
  state.ForbiddenEdited = true;
}

std::wstring LanguageOfEntry(int index, const std::wstring& entryText) {
  return index < 1 ? std::wstring() : entryText;
}

std::wstring OptionLabel(const TLanguage& language, const OptionBinding& row) {
  return LanguageKeyText(language, row.label);
}

std::wstring LanguageKeyText(const TLanguage& language, const LanguageTextKey& key) {
  if (!key.section) return {};
  for (const TLanguageTextRow& text : InterfaceTextTable())
    if (SameTextNoCase(text.Section, key.section) && SameTextNoCase(text.Key, key.key))
      return language.Text(text.Text);
  return {};
}

}  // namespace zv
