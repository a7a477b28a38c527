// The switch table: the usage text written from it, the README's command
// table against it, and what a switch that no row takes leads to.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "capture/Capture.h"
#include "runner/StartUp.h"
#include "platform/Text.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

using Args = std::vector<std::wstring>;

// The whole text is compared, blanks and line breaks included, so a change to a row's spelling or
// help has to be made here as well.
TEST(SwitchesTest, TheUsageTextIsWrittenFromTheRows) {
  EXPECT_EQ(UsageText(CommandLineSwitches(CaptureSwitches())),
            L"Zarvo applies presets: files that change the settings of other programs.\n"
            L"\n"
            L"zarvo                       the main window (on Linux: the catalogue of categories and presets)\n"
            L"zarvo /list                 the catalogue of categories and presets, printed to the console\n"
            L"zarvo /c Category ...       the window or catalogue with these categories only\n"
            L"                            (/list /c Category ... prints them)\n"
            L"zarvo /a Category\\file.zv ...  apply presets of the catalogue, then end\n"
            L"zarvo /A file.zv ...        apply preset files (relative to the current folder), then end\n"
            L"zarvo file.zv ...           the same as /A\n"
            L"zarvo /!N                   forbid the action lists of mask N for this run\n"
            L"zarvo /!prefix              forbid section commands starting with prefix for this run\n"
            L"zarvo /log=PATH ...         append the log of the presets that follow to PATH (UTF-8);\n"
            L"                            /log=- writes it to standard output\n"
            L"zarvo /dry ...              apply nothing to the presets that follow; print what they\n"
            L"                            would change after the log\n"
            L"zarvo /check ...            report the problems of the presets that follow (or of the\n"
            L"                            whole catalogue) as file:line: message; exit code 1 if any\n"
            L"zarvo /report=PATH ...      write a JSON report of the run (sections, log, changes) to PATH;\n"
            L"                            /report=- writes it to standard output\n"
            L"zarvo /strict ...           exit code 1 when a command failed or was refused\n"
            L"zarvo /snapshot=FILE what...  record the state of INI files, folders and registry keys\n"
            L"                            (HKEY_CURRENT_USER\\Software\\...) in FILE\n"
            L"zarvo /capture=FILE OUT.zv  write OUT.zv, which makes the state FILE recorded into the\n"
            L"                            current one, and OUT.undo.zv, which turns it back\n"
            L"zarvo /status               each preset of the catalogue, applied or not (a dry run of\n"
            L"                            it would change nothing)\n"
            L"zarvo /journal              the journal: each application of a preset and what it changed\n"
            L"zarvo /undo[=ID] [/force]   put back what the newest (or entry ID of the) journal recorded;\n"
            L"                            files changed since are left unless /force is given\n"
            L"zarvo /?                    this text\n");
}

// The first word of each `code` in the first column of the README's table
// of arguments: "/log=PATH", "file.zv", "/undo=ID".
std::vector<std::wstring> ReadmeArguments() {
  std::string root = ZARVO_SOURCE_DIR;
#ifdef _WIN32
  if (!root.empty() && root[0] == '/') root = "Z:" + root;  // Wine's drive for the Linux root
#endif
  // A README that cannot be opened gives no lines and so an empty list, which the caller's minimum
  // count catches.
  std::ifstream in(root + "/README.md");
  std::vector<std::wstring> words;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    // Each second-level heading decides anew whether the lines below it count, so the next one
    // ends the section. A "### " heading does not match and leaves the state alone.
    if (line.starts_with("## ")) inSection = line == "## Command line";
    if (!inSection || !line.starts_with("| ")) continue;
    // The cell starts after the leading "| " and ends before the next " |". For "| `/dry` | text
    // |" that is found at 8, so 8 - 2 = 6 characters are taken from position 2: `/dry` with its
    // backticks. Cells without backticks, such as plain column titles, add no word.
    const std::string cell = line.substr(2, line.find(" |", 1) - 2);
    // The step goes to the closing backtick first and looks for the next opening one behind it, so
    // text between two codes is not taken for a code.
    for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', cell.find('`', open + 1) + 1)) {
      const std::string code = cell.substr(open + 1, cell.find('`', open + 1) - open - 1);
      // Without a blank, find gives npos and the whole code is the word.
      words.push_back(Utf8ToWide(code.substr(0, code.find(' '))));
    }
  }
  return words;
}

TEST(SwitchesTest, TheReadmeTellsOfEverySwitchAndOfNoOther) {
  const std::vector<Switch> switches = CommandLineSwitches(CaptureSwitches());
  const Args words = ReadmeArguments();
  // Ends the test with one failure if the table was not found or not understood, instead of one
  // for every switch.
  ASSERT_GT(words.size(), 15u);
  // Holds addresses of elements of switches, which FindSwitch has to return for the comparison
  // below to work. The vector is const, so they stay valid. A word that no row takes adds a null,
  // which equals no row's address.
  std::vector<const Switch*> told;
  for (const std::wstring& word : words) {
    // Needed for the call only; a placeholder such as PATH is not checked.
    std::wstring value;
    const Switch* row = FindSwitch(switches, word, value);
    EXPECT_NE(row, nullptr) << WideToUtf8(word) << " is in the README but no switch";
    told.push_back(row);
  }
  // The other direction: a row that no README word led to is undocumented.
  for (const Switch& row : switches)
    EXPECT_NE(std::find(told.begin(), told.end(), &row), told.end()) << WideToUtf8(row.spelling) << " is not in the README";
}

class MistypedSwitchTest : public test::AppFixture {
 protected:
  // As main() does: presets applied or checked end with FinishRun.
  int Run(const Args& args) {
    // Options and lists are new for each run, while app_ is shared by all cases of a test, along
    // with any settings a switch has changed in it.
    TRunOptions options;
    TCatalogueLists lists;
    // Showing the usage or a catalogue ends here with 0, without FinishRun. That is why a lone
    // unknown switch, or one before /list, expects exit code 0.
    if (StartUp(app_, args, lists, options, CaptureSwitches()) != StartUpResult::kExit) return 0;
    return FinishRun(app_, options);
  }
};

// An unknown switch is always told on standard error, but it stops the run only when it stands
// after /dry or /strict. With /dyr before /dry the run goes on as a dry run, and a misspelled
// --strict protects nothing, so that preset is applied.
TEST_F(MistypedSwitchTest, IsIgnoredAndToldAndStopsACarefulRun) {
  const std::string dyr = "zarvo: /dyr is no switch and was ignored; see zarvo /? (did you mean /dry?)\n";
  const struct Case {
    Args args;
    // The complete standard error output, with the messages in the order of the arguments and the
    // refusal last. A suggestion appears only when a known switch is close enough.
    std::string said;
    int exitCode;
    // False has two causes: a refused run, which has exit code 1, and a dry run or one without a
    // preset to apply, which has 0.
    bool applied;
  } cases[] = {
      {{L"/dyr", L"p.zv"}, dyr, 0, true},
      {{L"/dry", L"/dyr", L"p.zv"}, dyr + "zarvo: nothing was applied: /dyr follows /dry\n", 1, false},
      {{L"/strict", L"/log=run.log", L"/nosuchswitch", L"/A", L"p.zv"},
       "zarvo: /nosuchswitch is no switch and was ignored; see zarvo /?\n"
       "zarvo: nothing was applied: /nosuchswitch follows /strict\n",
       1, false},
      {{L"/nosuchswitch"}, "zarvo: /nosuchswitch is no switch and was ignored; see zarvo /?\n", 0, false},
      {{L"/dyr", L"/dry", L"p.zv"}, dyr, 0, false},
      {{L"--strict", L"/Log", L"/dyr", L"p.zv"},
       "zarvo: --strict is no switch and was ignored; see zarvo /? (did you mean /strict?)\n"
       "zarvo: /Log is no switch and was ignored; see zarvo /? (did you mean /log=?)\n" + dyr,
       0, true},
      {{L"/snapshot", L"/list"},
       "zarvo: /snapshot is no switch and was ignored; see zarvo /? (did you mean /snapshot=?)\n", 0, false},
      // After the first preset the arguments name presets, after /c categories.
      {{L"/dry", L"p.zv", L"/dyr"}, "", 0, false},
      {{L"/dry", L"/c", L"/dyr"}, "", 0, false},
      {{L"/dry", L"/!", L"/!x", L"/log=", L"/A", L"p.zv"}, "", 0, false},
  };
  for (const Case& c : cases) {
    // Both files are written again for each case. An applied case leaves k=1 in a.ini, which would
    // make the next one look applied too.
    dir_.WriteText(L"p.zv", L"[im|a.ini|S]\r\nk=1\r\n");
    dir_.WriteText(L"a.ini", L"[S]\r\nk=0\r\n");
    // Standard output is captured only to keep catalogues and dry-run reports out of the test's
    // own output. GoogleTest allows one capture per stream at a time, so both must be fetched
    // before the next case starts.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int exitCode = Run(c.args);
    const std::string said = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // The arguments joined by blanks, to name the case in a failure message.
    std::string line;
    for (const std::wstring& arg : c.args) line += WideToUtf8(arg) + " ";
    EXPECT_EQ(said, c.said) << line;
    EXPECT_EQ(exitCode, c.exitCode) << line;
    EXPECT_EQ(dir_.ReadBytes(L"a.ini").find("k=1") != std::string::npos, c.applied) << line;
    // Only the /strict case names this file, and its /log= stands before the unknown switch. The
    // log therefore must not be opened while the arguments are still being read.
    EXPECT_FALSE(dir_.Exists(L"run.log")) << line << "a refused run opens no log";
  }
}

}  // namespace
}  // namespace zv
