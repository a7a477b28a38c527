/*
 * Runs single section headers through ProcessSection and checks what reaches the log, the clock
 * and the progress bar. AppFixture supplies the application, a fake clock and a scratch folder;
 * Run passes a header with no body lines and returns what was logged. CutFileField is also called
 * directly, for the rule that finds a section's file.
 */
#include <gtest/gtest.h>

#include "interpreter/ApplicationDriver.h"
#include "interpreter/SectionProcessor.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

using Lines = std::vector<std::wstring>;

const std::wstring kNotImplemented = L">>! NOT EMPLIMENTED !<<";
const std::wstring kNoType = L">>! ERROR: NO TYPE OF SECTION !<<";
const std::wstring kForbidden = L">> FORBIDDEN TYPE OF SECTION <<";

class SectionProcessorTest : public test::AppFixture {
 protected:
  // The log is cleared first, so the result holds the lines of this one section.
  Lines Run(const std::wstring& name) {
    log_.lines.clear();
    ProcessSection(run_, name, {}, dir_.path(), L"");
    return log_.lines;
  }
};

TEST_F(SectionProcessorTest, HeaderDispatchAndRefusals) {
  // An entry also blocks longer types that begin with it: "q" stops "qq", and "iC" stops "iC+".
  // Case counts, so "Qq" gets past the list and is merely unknown.
  app_.MainSettings->Forbidden.SetSections(L"iC,#include,q");
  struct Case {
    std::wstring name;
    Lines log;
  } cases[] = {
      {L";note|x", {}},
      {L"", {}},
      {L"|x", {L"[|x]", kNoType}},
      {L"xyz|a", {L"[xyz|a]", kNotImplemented}},
      {L"#Wait|100", {L"[#Wait|100]", kNotImplemented}},
      {L"#stop", {L"[#stop]"}},
      {L"#include|a.zv", {L"[#include|a.zv]", kForbidden}},
      {L"iC+|a.ini|S", {L"[iC+|a.ini|S]", kForbidden}},
      {L"qq", {L"[qq]", kForbidden}},
      {L"Qq", {L"[Qq]", kNotImplemented}},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.name), c.log) << c.name;
}

// Digits count up to the first other character, after an optional plus: "250ms" sleeps 250. A
// leading space, a minus or no number means no sleep at all.
TEST_F(SectionProcessorTest, WaitParsesLeadingInteger) {
  struct Case {
    std::wstring name;
    std::vector<uint32_t> sleeps;
  } cases[] = {
      {L"#wait|250ms", {250}}, {L"#wait|x", {}},   {L"#wait|-5", {}},
      {L"#wait| 5", {}},        {L"#wait", {}},     {L"#wait|+7|ignored", {7}},
  };
  for (const auto& c : cases) {
    clock_.sleeps.clear();
    Run(c.name);
    EXPECT_EQ(clock_.sleeps, c.sleeps) << c.name;
  }
}

TEST_F(SectionProcessorTest, HeaderStepIsTheSectionProgressStep) {
  app_.Progress.ShowProgressWindow();
  run_.SectionProgressStep = 22;
  Run(L"#stop");
  Run(L"#stop");
  EXPECT_EQ(app_.Progress.Position(), 44);
  Run(L"xx");  // the message after the header moves nothing
  EXPECT_EQ(app_.Progress.Position(), 66);
}

// The field up to the first bar is cut from rest. A relative name is joined to the given folder,
// variables are expanded first, and an empty field takes the default file. With no default either,
// the call fails and logs an error.
TEST_F(SectionProcessorTest, FileFieldRule) {
  env_.Set(L"APPDATA", dir_.Path(L"Roaming"));
  struct Case {
    std::wstring rest, defaultFile;
    bool ok;
    std::wstring file, restAfter;
  } cases[] = {
      {L"x.ini|Sec", L"", true, dir_.path() + L"x.ini", L"Sec"},
      {L"%APPDATA%\\x.ini|S", L"", true, dir_.Path(L"Roaming") + L"\\x.ini", L"S"},
      {L"|Sec", L"/def.ini", true, L"/def.ini", L"Sec"},
      {L"", L"", false, L"", L""},
  };
  for (const auto& c : cases) {
    log_.lines.clear();
    std::wstring rest = c.rest, file;
    EXPECT_EQ(CutFileField(app_, rest, dir_.path(), c.defaultFile, file), c.ok) << c.rest;
    if (c.ok) {
      EXPECT_EQ(file, c.file);
      EXPECT_EQ(rest, c.restAfter);
      EXPECT_TRUE(log_.lines.empty());
    } else {
      EXPECT_EQ(log_.lines, Lines{L">>! ERROR: NO FILE NAME !<<"});
    }
  }
}

TEST_F(SectionProcessorTest, IncludeAndWaitDoNothingInActionLists) {
  // Had the file been included, the header of its section would show up in the log too.
  dir_.WriteText(L"more.zv", L"[xIncluded]\r\n");
  EXPECT_EQ(Run(L"#include|more.zv"), Lines{L"[#include|more.zv]"});
}

}  // namespace
}  // namespace zv
