/*
 * Turns the short letter codes of a dialog section into message box style bits and shows the box.
 * Two constant tables map an icon letter and a set of button letters to their bits, and the style
 * is the OR of what the lookups find. An unknown code adds no bits, so it never keeps the box from
 * being shown.
 */
#include "interpreter/DialogMessageTemplate.h"

#include <algorithm>
#include <string_view>

#include "foundation/TextUtils.h"
#include "platform/DialogService.h"

namespace zv {
namespace {

struct IconRow {
  wchar_t letter;
  uint32_t bits;
};
constexpr IconRow kIcons[] = {
    {L'E', kMbIconHand}, {L'I', kMbIconAsterisk}, {L'Q', kMbIconQuestion}, {L'W', kMbIconExclamation}};

// A code names a set when it holds the set's letters, each once, in any
// order. The letters choose the second and third buttons as default.
struct ButtonSetRow {
  std::wstring_view letters;
  uint32_t bits;
  // Zero means the set has no such button; the first button needs no entry, being the default
  // without a flag.
  wchar_t secondButton;
  wchar_t thirdButton;
};
constexpr ButtonSetRow kButtonSets[] = {
    {L"O", kMbOk, 0, 0},
    {L"OC", kMbOkCancel, L'C', 0},
    {L"YN", kMbYesNo, L'N', 0},
    {L"YNC", kMbYesNoCancel, L'N', L'C'},
    {L"RC", kMbRetryCancel, L'C', 0},
    {L"ARI", kMbAbortRetryIgnore, L'R', L'I'},
};

// Case matters and anything after the second character is ignored: ":Ex" finds E, ":e" finds
// nothing.
const IconRow* FindIcon(const std::wstring& code) {
  if (code.size() < 2 || code[0] != L':') return nullptr;
  const auto row =
      std::find_if(std::begin(kIcons), std::end(kIcons), [&](const IconRow& r) { return r.letter == code[1]; });
  return row == std::end(kIcons) ? nullptr : row;
}

// The sizes are compared first because this form of is_permutation needs a second range at least
// as long. "cny" becomes "CNY" and finds YNC; "YY" finds nothing.
const ButtonSetRow* FindButtonSet(const std::wstring& code) {
  const std::wstring letters = UpperCase(code);
  for (const ButtonSetRow& row : kButtonSets)
    if (letters.size() == row.letters.size() &&
        std::is_permutation(letters.begin(), letters.end(), row.letters.begin()))
      return &row;
  return nullptr;
}

uint32_t DefaultButtonBits(const ButtonSetRow& set, const std::wstring& defaultLetter) {
  // The '_' stands for no choice and matches no button. With YNC, "N" gives the second button, "C"
  // the third and "Y" no bits.
  const wchar_t letter = defaultLetter.empty() ? L'_' : defaultLetter[0];
  if (letter == set.secondButton) return kMbDefButton2;
  if (letter == set.thirdButton) return kMbDefButton3;
  return 0;
}

bool PrefersSystemDialogs(const TPresetInfo* preset) {
  return preset && preset->Category && preset->Category->MainSettings &&
         preset->Category->MainSettings->Configuration.PreferSystemDialogs;
}

}  // namespace

TDialogStyle DialogMessageStyle(const std::wstring& iconCode, const std::wstring& buttonCode,
                                const std::wstring& defaultLetter) {
  TDialogStyle result;
  result.style = kMbTopMost;
  if (const IconRow* icon = FindIcon(iconCode)) {
    result.style |= icon->bits;
    result.iconKnown = true;
  }
  // Without a known set the default letter is not looked at.
  if (const ButtonSetRow* set = FindButtonSet(buttonCode))
    result.style |= set->bits | DefaultButtonBits(*set, defaultLetter);
  return result;
}

void ShowDialogMessage(PresetRun& run, const std::wstring& messageText, const std::wstring& caption,
                       const std::wstring& iconCode, const std::wstring& buttonCode,
                       const std::wstring& defaultLetter) {
  // Leaves before the icon is checked, so a switched-off box logs nothing.
  if (!PrefersSystemDialogs(run.CurrentPreset.get())) return;
  const TDialogStyle box = DialogMessageStyle(iconCode, buttonCode, defaultLetter);
  if (!box.iconKnown) run.app.LogMessage(lmNotImplemented);
  if (DialogService* dialogs = run.Services().dialogs) dialogs->ShowMessageBox(messageText, caption, box.style);
}

}  // namespace zv
