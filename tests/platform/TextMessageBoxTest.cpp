/*
 * Checks a message box drawn as plain text: which buttons and which default a style gives, how the
 * box is laid out, how a typed line picks a button, and the whole exchange over a pair of streams.
 * The first tests call the helpers directly; the fixture's Run feeds RunTextMessageBox from a
 * temporary file and compares what it wrote to another.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/DialogService.h"
#include "platform/Text.h"
#include "platform/TextMessageBox.h"

namespace zv {
namespace {

TEST(TextMessageBoxTest, ButtonsAndTheDefaultFollowTheStyle) {
  using Buttons = std::vector<std::wstring>;
  EXPECT_EQ(MessageBoxButtons(kMbOk), Buttons({L"OK"}));
  EXPECT_EQ(MessageBoxButtons(kMbYesNoCancel | kMbIconQuestion | kMbTopMost), Buttons({L"Yes", L"No", L"Cancel"}));
  EXPECT_EQ(MessageBoxButtons(kMbAbortRetryIgnore), Buttons({L"Abort", L"Retry", L"Ignore"}));
  EXPECT_EQ(MessageBoxButtons(kMbRetryCancel), Buttons({L"Retry", L"Cancel"}));
  // The default is an index from zero, so the flag for the third button gives 2.
  EXPECT_EQ(MessageBoxDefaultButton(kMbYesNoCancel | kMbDefButton3), 2u);
  EXPECT_EQ(MessageBoxDefaultButton(kMbOkCancel | kMbDefButton2), 1u);
  EXPECT_EQ(MessageBoxDefaultButton(kMbOk | kMbDefButton3), 0u);  // no third button
}

TEST(TextMessageBoxTest, ShowsCaptionIconTextAndMarkedDefault) {
  // The default's brackets take the place of the spaces around the other labels, so the width is
  // the same whichever button is marked.
  EXPECT_EQ(FormatMessageBox(L"Save now?", L"Editor", kMbYesNo | kMbDefButton2 | kMbIconQuestion),
            L"*** Editor (question) ***\nSave now?\n   Yes   [No]\n");
  EXPECT_EQ(FormatMessageBox(L"Saved", L"Notice", kMbOk), L"*** Notice ***\nSaved\n  [OK]\n");
}

TEST(TextMessageBoxTest, ControlCharactersCannotReachTheTerminal) {
  // Escape, bell and U+009B each become "?", CR LF and a lone CR become one line feed, and a tab
  // stays.
  EXPECT_EQ(FormatMessageBox(L"a\x1b]0;t\x07\r\nb\tc\u009b", L"x\ry", kMbOk),
            L"*** x\ny ***\na?]0;t?\nb\tc?\n  [OK]\n");
}

TEST(TextMessageBoxTest, AnswersNameAButtonOrTakeTheDefault) {
  const uint32_t style = kMbYesNoCancel | kMbDefButton2;
  EXPECT_EQ(ButtonOfAnswer(L"", style), 1);
  EXPECT_EQ(ButtonOfAnswer(L"  \n", style), 1);
  EXPECT_EQ(ButtonOfAnswer(L"y", style), 0);
  // Blanks around the answer and letter case do not count.
  EXPECT_EQ(ButtonOfAnswer(L" CANCEL \n", style), 2);
  EXPECT_EQ(ButtonOfAnswer(L"maybe", style), -1);
  EXPECT_EQ(ButtonOfAnswer(L"r", kMbAbortRetryIgnore), 1);
}

class TextMessageBoxRunTest : public ::testing::Test {
 protected:
  std::string Run(const std::string& input, bool interactive) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::fputs(input.c_str(), in);
    std::rewind(in);
    RunTextMessageBox(in, out, interactive, L"Go on?", L"Step", kMbOkCancel);
    // Goes back to the start, and is also what allows reading after writing on the same stream.
    std::rewind(out);
    std::string written;
    for (int c; (c = std::fgetc(out)) != EOF;) written += static_cast<char>(c);
    std::fclose(in);
    std::fclose(out);
    return written;
  }
};

TEST_F(TextMessageBoxRunTest, WithoutATerminalTheDefaultIsTaken) {
  EXPECT_EQ(Run("", false), "*** Step ***\nGo on?\n  [OK]   Cancel \n(no terminal: OK)\n");
}

TEST_F(TextMessageBoxRunTest, AsksAgainUntilAnAnswerNamesAButton) {
  const std::string prompt = "Press Enter for OK, or type a button: ";
  // "what" names no button and brings the second prompt; "c" picks Cancel, so the third line
  // brings no third one.
  EXPECT_EQ(Run("what\nc\nnever read\n", true), "*** Step ***\nGo on?\n  [OK]   Cancel \n" + prompt + prompt);
}

TEST_F(TextMessageBoxRunTest, TheEndOfTheInputEndsTheQuestion) {
  const std::string prompt = "Press Enter for OK, or type a button: ";
  // The second prompt meets the end of the input, which must end the loop rather than ask for
  // ever.
  EXPECT_EQ(Run("what", true), "*** Step ***\nGo on?\n  [OK]   Cancel \n" + prompt + prompt);
}

}  // namespace
}  // namespace zv
