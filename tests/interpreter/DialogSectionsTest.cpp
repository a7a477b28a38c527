/*
 * Runs dialog sections through ProcessSection with a fake dialog service that records the boxes in
 * place of showing them. Each test compares those boxes, and often the log lines after the header,
 * with what the section name, its lines and the category's settings should give. The preset, its
 * category and the service are wired up in the fixture's constructor, and a test changes them only
 * to see the boxes stay away.
 */
#include <gtest/gtest.h>

#include "interpreter/DialogSections.h"
#include "platform/DialogService.h"
#include "support/AppFixture.h"

namespace zv {
namespace test {

// Lets a failed comparison print a box in readable form. It stands in Box's own namespace, where
// argument-dependent lookup finds it, and goes back to decimal so that later numbers are not
// printed in hex.
std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "box(" << testing::PrintToString(box.text) << ", " << testing::PrintToString(box.caption) << ", 0x"
             << std::hex << box.style << std::dec << ")";
}

}  // namespace test

namespace {

using test::Box;
using test::FakeDialogService;



const std::wstring kNoType = L">>! ERROR: NO TYPE OF SECTION !<<";
const std::wstring kNotImplemented = L">>! NOT EMPLIMENTED !<<";

// The category runs under settings of its own, apart from the program-wide
// ones, to show whose PreferSystemDialogs counts.
class DialogSectionsTest : public test::AppFixture {
 protected:
  // New settings are put in place of those the category came with, so switching
  // PreferSystemDialogs on here leaves app_.MainSettings alone.
  DialogSectionsTest() {
    auto category = MakeCategory();
    category->MainSettings = std::make_shared<TMainSettings>();
    category->MainSettings->Configuration.PreferSystemDialogs = true;
    run_.CurrentPreset = MakePreset(L"Cat\\dialogs.zv", L"", category);
    app_.Services.dialogs = &dialogs;
  }

  // The boxes shown; `messages` gets the log lines after the header.
  std::vector<Box> Run(const std::wstring& name, const TStringList& lines = {},
                       std::vector<std::wstring>* messages = nullptr) {
    // Both records are emptied first, so the result and the messages belong to this one section.
    log_.lines.clear();
    dialogs.boxes.clear();
    ProcessSection(run_, name, lines, dir_.path(), L"");
    EXPECT_EQ(log_.lines.at(0), L"[" + name + L"]");
    if (messages) messages->assign(log_.lines.begin() + 1, log_.lines.end());
    return dialogs.boxes;
  }

  FakeDialogService dialogs;
};

using Boxes = std::vector<Box>;
using Lines = std::vector<std::wstring>;
constexpr uint32_t kTop = kMbTopMost;

TEST_F(DialogSectionsTest, FieldsAndLinesMakeTheBox) {
  // The fields after the command are text, caption, buttons and default letter. _Title replaces
  // the first and _Text the second; their names ignore case but allow no blanks around them. The
  // first line of a name counts, and an empty value keeps the field: "_Title=" before
  // "_Title=Second" leaves "a". An icon letter in the command wins over _Icon.
  const std::tuple<std::wstring, TStringList, Box> cases[] = {
      {L"dmI|Saved|Notice", {}, {L"Saved", L"Notice", kTop | kMbIconAsterisk}},
      {L"dm|Text|Caption", {L"_Icon=:W"}, {L"Text", L"Caption", kTop | kMbIconExclamation}},
      {L"dmE|Text|Caption", {L"_Icon=:W"}, {L"Text", L"Caption", kTop | kMbIconHand}},
      {L"dmQ|a|b", {L"_Title=Hello", L"_Text=Note"}, {L"Hello", L"Note", kTop | kMbIconQuestion}},
      {L"dmQ|a|b", {L"_TITLE=Hello", L"_text=Note"}, {L"Hello", L"Note", kTop | kMbIconQuestion}},
      {L"dmQ|a|b", {L"_Title=", L"_Title=Second"}, {L"a", L"b", kTop | kMbIconQuestion}},
      {L"dmQ|a|b", {L"_Title =x", L" _Text=y", L"_Titles=z"}, {L"a", L"b", kTop | kMbIconQuestion}},
      {L"dmQ|a|b", {L"_Title=x=y|z"}, {L"x=y|z", L"b", kTop | kMbIconQuestion}},
      {L"dmQ|a|b|yn|N", {}, {L"a", L"b", kTop | kMbIconQuestion | kMbYesNo | kMbDefButton2}},
      {L"dmQ|a|b|yn|n", {}, {L"a", L"b", kTop | kMbIconQuestion | kMbYesNo}},
      {L"dmQ|a|b|YNC|C|more", {}, {L"a", L"b", kTop | kMbIconQuestion | kMbYesNoCancel | kMbDefButton3}},
      {L"dmQ|a|b|yn|N",
       {L"_Buttons=ari", L"_Result=I"},
       {L"a", L"b", kTop | kMbIconQuestion | kMbAbortRetryIgnore | kMbDefButton3}},
      {L"dmQ|a|b|yn|N", {L"_Buttons=", L"_Result="}, {L"a", L"b", kTop | kMbIconQuestion | kMbYesNo | kMbDefButton2}},
      {L"dmQ", {}, {L"", L"", kTop | kMbIconQuestion}},
      {L"dmQx|a", {}, {L"a", L"", kTop | kMbIconQuestion}},
  };
  for (const auto& [name, lines, box] : cases) EXPECT_EQ(Run(name, lines), Boxes({box})) << name;
}

TEST_F(DialogSectionsTest, AnUnknownIconIsReportedAndLeftOut) {
  Lines messages;
  EXPECT_EQ(Run(L"dm|A|B", {}, &messages), Boxes({{L"A", L"B", kTop}}));
  EXPECT_EQ(messages, Lines({kNotImplemented}));
  EXPECT_EQ(Run(L"dmX|A|B", {L"_Icon=:I"}, &messages), Boxes({{L"A", L"B", kTop}}));
  EXPECT_EQ(messages, Lines({kNotImplemented}));
}

TEST_F(DialogSectionsTest, OtherCommandsOfTheFamily) {
  Lines messages;
  // Without a second letter the command has no type, which is reported. An unknown second letter
  // is passed over silently, and a capital M counts as unknown.
  EXPECT_EQ(Run(L"d|a|b", {}, &messages), Boxes());
  EXPECT_EQ(messages, Lines({kNoType}));
  EXPECT_EQ(Run(L"dx|a|b", {}, &messages), Boxes());
  EXPECT_EQ(messages, Lines());
  EXPECT_EQ(Run(L"dM|a|b", {}, &messages), Boxes());
  EXPECT_EQ(messages, Lines());
}

TEST_F(DialogSectionsTest, WithoutPreferSystemDialogsNothingIsShownOrLogged) {
  run_.CurrentPreset->Category->MainSettings->Configuration.PreferSystemDialogs = false;
  Lines messages;
  EXPECT_EQ(Run(L"dm|A|B", {}, &messages), Boxes());
  EXPECT_EQ(messages, Lines());
  // The program-wide settings do not count, only the category's.
  app_.MainSettings->Configuration.PreferSystemDialogs = true;
  EXPECT_EQ(Run(L"dmI|A|B"), Boxes());
  // Missing settings, and below a missing preset, count as the option being off: the section ends
  // without a box.
  run_.CurrentPreset->Category->MainSettings = nullptr;
  EXPECT_EQ(Run(L"dmI|A|B"), Boxes());
  run_.CurrentPreset = nullptr;
  EXPECT_EQ(Run(L"dmI|A|B"), Boxes());
}

}  // namespace
}  // namespace zv
