/*
 * Checks how DialogMessageStyle turns an icon code, a set of button letters and a default letter
 * into the style bits of a message box. Tables pair the inputs with the bits expected, and a last
 * test tries the button letters in every order. Input that is not recognised is never an error: it
 * adds no icon, falls back to a lone OK button or leaves the first button as the default.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "interpreter/DialogMessageTemplate.h"
#include "platform/DialogService.h"

namespace zv {
namespace {

struct StyleCase {
  const wchar_t* icon;
  const wchar_t* buttons;
  const wchar_t* defaultLetter;
  uint32_t style;  // without kMbTopMost, which every box has
};

TEST(DialogMessageTemplateTest, IconCodes) {
  // A code is a colon and an exact capital; what follows is ignored, so ":Wide" equals ":W". The
  // flag tells an unknown code apart, as its bits are just 0.
  const std::tuple<const wchar_t*, uint32_t, bool> cases[] = {
      {L":E", kMbIconHand, true},
      {L":I", kMbIconAsterisk, true},
      {L":Q", kMbIconQuestion, true},
      {L":W", kMbIconExclamation, true},
      {L":Wide", kMbIconExclamation, true},
      {L":e", 0, false},
      {L":X", 0, false},
      {L"E", 0, false},
      {L":", 0, false},
      {L"", 0, false},
  };
  for (const auto& [code, bits, known] : cases) {
    const TDialogStyle box = DialogMessageStyle(code, L"", L"");
    EXPECT_EQ(box.style, kMbTopMost | bits) << code;
    EXPECT_EQ(box.iconKnown, known) << code;
  }
}

TEST(DialogMessageTemplateTest, ButtonSetsAndDefaultButtons) {
  // The default button is counted in the box's own order, not in that of the letters: "CO" with C
  // gives button 2, since Cancel follows OK. A set that matches none, such as "YNO", becomes OK
  // and drops the default.
  const StyleCase cases[] = {
      {L"", L"", L"", kMbOk},
      {L"", L"", L"C", kMbOk},
      {L"", L"O", L"", kMbOk},
      {L"", L"o", L"O", kMbOk},
      {L"", L"OC", L"", kMbOkCancel},
      {L"", L"CO", L"C", kMbOkCancel | kMbDefButton2},
      {L"", L"oc", L"c", kMbOkCancel},  // default letters are exact
      {L"", L"OC", L"O", kMbOkCancel},
      {L"", L"YN", L"N", kMbYesNo | kMbDefButton2},
      {L"", L"yn", L"N", kMbYesNo | kMbDefButton2},
      {L"", L"yn", L"n", kMbYesNo},
      {L"", L"NY", L"Y", kMbYesNo},
      {L"", L"YNC", L"", kMbYesNoCancel},
      {L"", L"YNC", L"N", kMbYesNoCancel | kMbDefButton2},
      {L"", L"YNC", L"C", kMbYesNoCancel | kMbDefButton3},
      {L"", L"YNC", L"Cancel", kMbYesNoCancel | kMbDefButton3},
      {L"", L"YNC", L"Y", kMbYesNoCancel},
      {L"", L"YNC", L"_", kMbYesNoCancel},
      {L"", L"RC", L"C", kMbRetryCancel | kMbDefButton2},
      {L"", L"cr", L"R", kMbRetryCancel},
      {L"", L"ARI", L"R", kMbAbortRetryIgnore | kMbDefButton2},
      {L"", L"ARI", L"I", kMbAbortRetryIgnore | kMbDefButton3},
      {L"", L"ARI", L"A", kMbAbortRetryIgnore},
      {L"", L"YNO", L"N", kMbOk},
      {L"", L"ARR", L"R", kMbOk},
      {L"", L"YNCC", L"C", kMbOk},
      {L"", L"OK", L"", kMbOk},
      {L"", L"X", L"", kMbOk},
      {L":Q", L"YN", L"N", kMbIconQuestion | kMbYesNo | kMbDefButton2},
  };
  for (const StyleCase& c : cases)
    EXPECT_EQ(DialogMessageStyle(c.icon, c.buttons, c.defaultLetter).style, kMbTopMost | c.style)
        << c.buttons << L" " << c.defaultLetter;
}

TEST(DialogMessageTemplateTest, EveryOrderOfTheLettersNamesTheSameSet) {
  const std::tuple<std::wstring, uint32_t> sets[] = {
      {L"YNC", kMbYesNoCancel}, {L"ARI", kMbAbortRetryIgnore}, {L"OC", kMbOkCancel},
      {L"YN", kMbYesNo},        {L"RC", kMbRetryCancel},
  };
  for (auto [letters, bits] : sets) {
    // next_permutation stops after the highest order, so only a sorted start such as "CNY" visits
    // all 6. The letters are a copy, so the table stays as it is.
    std::sort(letters.begin(), letters.end());
    do {
      EXPECT_EQ(DialogMessageStyle(L"", letters, L"").style, kMbTopMost | bits) << letters;
    } while (std::next_permutation(letters.begin(), letters.end()));
  }
}

}  // namespace
}  // namespace zv
