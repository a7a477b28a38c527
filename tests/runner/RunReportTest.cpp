// /report writes the JSON document of a run; /strict turns failed and
// refused commands into exit code 1.

#include <gtest/gtest.h>

#include "runner/JsonReport.h"
#include "runner/StartUp.h"
#include "platform/Text.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

class RunReportTest : public test::AppFixture {
 protected:
  int Run(const std::vector<std::wstring>& args) {
    TRunOptions options;
    TCatalogueLists lists;
    StartUp(app_, args, lists, options);
    return FinishRun(app_, options);
  }

  // `text` with "$" for the test folder as JSON writes it.
  std::string Expand(std::string_view text) const {
    std::wstring folder = JsonString(dir_.path());
    folder = folder.substr(1, folder.size() - 2);
    std::string out;
    for (const char c : text) out += c == '$' ? WideToUtf8(folder) : std::string(1, c);
    return out;
  }
};

TEST_F(RunReportTest, TheDocumentHoldsSectionsLogAndChanges) {
  dir_.WriteText(L"a.ini", L"[S]\r\nk=1\r\n\r\n");
  dir_.WriteText(L"p.zv", L"[im|a.ini|S]\r\nk=2\r\n[zz]\r\n");
  EXPECT_EQ(Run({L"/report=r.json", L"/A", L"p.zv"}), 0);
  EXPECT_EQ(dir_.ReadBytes(L"a.ini"), "[S]\r\nk=2\r\n\r\n") << "a real run changes the file";
  EXPECT_EQ(dir_.ReadBytes(L"r.json"), Expand(R"({
  "format": "zarvo-report",
  "version": 1,
  "dry_run": false,
  "changed": true,
  "failed": true,
  "presets": [
    {"file": "$p.zv", "readable": true, "log": [" > Applying preset \"p.zv\".", " > Own sections of preset \"p.zv\".", " > Preset \"p.zv\" is applied."], "sections": [{"name": "im|a.ini|S", "outcome": "done", "log": ["[im|a.ini|S]"]}, {"name": "zz", "outcome": "not implemented", "log": ["[zz]", ">>! NOT EMPLIMENTED !<<"]}]}
  ],
  "changes": {
    "files": [
      {"path": "$a.ini", "before": {"kind": "file", "size": 12}, "after": {"kind": "file", "size": 12}, "text": "--- $a.ini\n+++ $a.ini\n@@ -1,3 +1,3 @@\n [S]\n-k=1\n+k=2\n \n"}
    ],
    "registry": [],
    "processes": []
  },
  "text": "Changes:\n--- $a.ini\n+++ $a.ini\n@@ -1,3 +1,3 @@\n [S]\n-k=1\n+k=2\n \n"
}
)"));
}

TEST_F(RunReportTest, ADryRunReportsWhatWouldChange) {
  dir_.WriteText(L"a.ini", L"[S]\r\nk=1\r\n\r\n");
  dir_.WriteText(L"p.zv", L"[im|a.ini|S]\r\nk=1\r\n");
  EXPECT_EQ(Run({L"/dry", L"/report=r.json", L"/A", L"p.zv"}), 0);
  const std::string json = dir_.ReadBytes(L"r.json");
  EXPECT_NE(json.find("\"dry_run\": true,\n  \"changed\": false,\n  \"failed\": false,"), std::string::npos) << json;
}

TEST_F(RunReportTest, StrictExitCodes) {
  struct Case {
    std::wstring preset;
    int normal, strict;
  } cases[] = {
      {L"[im|a.ini|S]\r\nk=1\r\n", 0, 0},
      {L"[zz]\r\n", 0, 1},                       // not implemented
      {L"[fd]\r\nmissing.txt\r\n", 0, 1},        // wrong arguments
      {L"[fC||out]\r\n*.none|\r\n", 0, 0},       // nothing matched: nothing failed
      {L"[x]\r\n", 0, 1},                        // forbidden below
      {L"[im|none\\a.ini|S]\r\nk=1\r\n", 0, 1},  // the save fails: no such folder
      {L"[fA]\r\nnone.txt|a.txt\r\n", 0, 1},     // the append has no source
      {L"[fC]\r\nnone\\|out\\\r\n", 0, 1},       // the tree copy has no source
  };
  for (const auto& c : cases) {
    dir_.WriteText(L"p.zv", c.preset);
    EXPECT_EQ(Run({L"/!x", L"/A", L"p.zv"}), c.normal) << c.preset;
    EXPECT_EQ(Run({L"/!x", L"/strict", L"/A", L"p.zv"}), c.strict) << c.preset;
  }
}

// A log that cannot be written is told on standard error; /strict makes it
// exit code 1.
TEST_F(RunReportTest, StrictFailsWhenTheLogCannotBeWritten) {
  dir_.WriteText(L"p.zv", L"[im|a.ini|S]\r\nk=1\r\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({L"/log=none\\run.log", L"/A", L"p.zv"}), 0);
  EXPECT_EQ(Run({L"/log=none\\run.log", L"/strict", L"/A", L"p.zv"}), 1);
  EXPECT_EQ(Run({L"/strict", L"/log=none\\run.log", L"/A", L"p.zv"}), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Run({L"/log=run.log", L"/strict", L"/A", L"p.zv"}), 0);
}

// "/report=-" writes the document to standard output, as "/log=-" does the
// log; "/report=" without a path is refused.
TEST_F(RunReportTest, TheReportGoesToStandardOutputAndNeedsAPath) {
  dir_.WriteText(L"p.zv", L"[im|a.ini|S]\r\nk=1\r\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run({L"/report=-", L"/A", L"p.zv"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("\"format\": \"zarvo-report\""), std::string::npos);
  EXPECT_FALSE(dir_.Exists(L"-"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({L"/report=", L"/A", L"p.zv"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zarvo: /report= names no file\n");
}

}  // namespace
}  // namespace zv
