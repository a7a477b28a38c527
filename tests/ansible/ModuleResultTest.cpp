// The task's result from a run report: changed, failed and its message,
// the diff, and a result that stays JSON whatever its text holds.

#include <gtest/gtest.h>

#include "ansible/ModuleResult.h"

namespace zv {
namespace {

using Json = nlohmann::json;

Json Report(bool changed, bool failed, Json presets, Json changes = Json::object()) {
  Json all{{"files", Json::array()}, {"registry", Json::array()}, {"processes", Json::array()}};
  // Replaces only the lists named in changes, so the others stay empty arrays and the report keeps
  // its full shape.
  all.update(changes);
  return {{"format", "zarvo-report"}, {"version", 1},          {"dry_run", false},   {"changed", changed},
          {"failed", failed},         {"presets", presets},    {"changes", all},     {"text", "Changes:\n..."}};
}

Json Preset(const char* file, bool readable, Json sections = Json::array()) {
  return {{"file", file}, {"readable", readable}, {"log", Json::array()}, {"sections", sections}};
}

Json Section(const char* name, const char* outcome) {
  return {{"name", name}, {"outcome", outcome}, {"log", Json::array()}};
}

// The preset name set here comes back in the expected messages as 'Cat/p.zv'.
ModuleArgs Args(bool catalogue, bool strict) {
  ModuleArgs args;
  args.preset = L"Cat/p.zv";
  args.catalogue = catalogue;
  args.strict = strict;
  return args;
}

// Exit code 0, the folder a relative preset path is taken from, the program named in the catalogue
// message, and no diff.
const RunFacts kFacts{0, L"/work/", L"/opt/zarvo/zarvo", Json()};

TEST(ModuleResultTest, ChangedAndFailedFollowTheReport) {
  const Json done = Json::array({Preset("/p.zv", true, Json::array({Section("im||A", "done")}))});
  // A finished section stands before the failed one, so the message has to pick out [xx||B] and
  // not simply the first section.
  const Json bad = Json::array({Preset("/p.zv", true, Json::array({Section("im||A", "done"), Section("xx||B", "not implemented")}))});
  // In each row changed is taken over from the report, while failed also depends on the options
  // and the exit code. An empty preset list or an unreadable preset fails even without strict and
  // with exit code 0. A failed section fails the task only under strict. In the last row the
  // report itself says not failed, and exit code 1 alone brings the general message about a log or
  // the journal.
  const struct {
    const char* name;
    ModuleArgs args;
    Json report;
    int exitCode;
    bool changed, failed;
    const char* msg;
  } rows[] = {
      {"changed", Args(true, true), Report(true, false, done), 0, true, false, nullptr},
      {"nothing changed", Args(true, true), Report(false, false, done), 0, false, false, nullptr},
      {"no preset in the catalogue", Args(true, true), Report(false, false, Json::array()), 0, false, true,
       "preset 'Cat/p.zv' not found in the catalogue of /opt/zarvo/zarvo"},
      {"no preset file", Args(false, false), Report(false, false, Json::array()), 0, false, true,
       "preset file 'Cat/p.zv' not found (a relative path is taken from /work/)"},
      {"unreadable", Args(false, false), Report(false, true, Json::array({Preset("/p.zv", false)})), 0, false, true,
       "preset file '/p.zv' cannot be read"},
      {"strict: a section failed", Args(true, true), Report(true, true, bad), 1, true, true,
       "preset 'Cat/p.zv': section [xx||B] not implemented"},
      {"not strict: a section failed", Args(true, false), Report(true, true, bad), 0, true, false, nullptr},
      {"strict: the journal failed", Args(true, true), Report(true, false, done), 1, true, true,
       "preset 'Cat/p.zv': the run failed (a log or the journal could not be written)"},
  };
  for (const auto& row : rows) {
    // A fresh copy for each row, so that only the exit code differs from the shared facts.
    RunFacts facts = kFacts;
    facts.exitCode = row.exitCode;
    const Json result = ApplyResult(row.args, row.report, facts);
    EXPECT_EQ(result["changed"], row.changed) << row.name;
    EXPECT_EQ(result["failed"], row.failed) << row.name;
    // Both sides fall back to an empty string, so a row without a message accepts a result that
    // has no msg key.
    EXPECT_EQ(result.contains("msg") ? result["msg"].get<std::string>() : "", row.msg ? row.msg : "") << row.name;
    EXPECT_EQ(result.contains("report"), true) << row.name;
  }
}

TEST(ModuleResultTest, TheDiffIsGivenInDiffModeWhenSomethingChanged) {
  RunFacts facts = kFacts;
  // The diff is filled in for all rows, so only the diff mode and the changed flag decide whether
  // it is passed on.
  facts.diff = Json::array({{{"prepared", "x"}}});
  const Json presets = Json::array({Preset("/p.zv", true)});
  const struct {
    bool diffMode, changed, given;
  } rows[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& row : rows) {
    ModuleArgs args = Args(true, true);
    args.diff = row.diffMode;
    const Json result = ApplyResult(args, Report(row.changed, false, presets), facts);
    EXPECT_EQ(result.contains("diff"), row.given) << row.diffMode << row.changed;
    // Indexing a const Json by a key it does not hold is undefined, so the diff is read only where
    // it is expected.
    if (row.given) {
      EXPECT_EQ(result["diff"], facts.diff);
    }
  }
}

TEST(ModuleResultTest, NoLogLeavesTheReportOut) {
  ModuleArgs args = Args(true, true);
  args.noLog = true;
  // The report handed in is a good one and would be attached without noLog, as the rows of the
  // first test show.
  EXPECT_FALSE(ApplyResult(args, Report(false, false, Json::array({Preset("/p.zv", true)})), kFacts).contains("report"));
}

// A state: undone run lists the undo, not the preset, in its report.
TEST(ModuleResultTest, AnUndoNeedsNoPresetInTheReport) {
  ModuleArgs args = Args(true, true);
  args.undone = true;
  // The same empty preset list makes an applying run fail as not found; with undone set it must
  // not.
  const Json result = ApplyResult(args, Report(true, false, Json::array()), kFacts);
  EXPECT_EQ(result["changed"], true);
  EXPECT_EQ(result["failed"], false);
  // Having nothing to undo is no failure, so a task that asks for the undone state can be run
  // again.
  EXPECT_EQ(NothingToUndo(args), (Json{{"changed", false}, {"failed", false},
                                        {"msg", "no application of preset 'Cat/p.zv' to undo"}}));
}

// Paths on Linux may hold bytes that are no UTF-8; the result stays JSON.
TEST(ModuleResultTest, TheResultIsJsonWhateverBytesItHolds) {
  // Neither FF nor FE can occur in UTF-8, so each of the two bytes becomes its own U+FFFD, written
  // EF BF BD. The keys come out in alphabetical order, as nlohmann::json sorts them.
  const std::string text = ResultText(FailedResult("preset file '/tmp/\xff\xfe.zv' cannot be read"));
  EXPECT_EQ(text, "{\"changed\":false,\"failed\":true,\"msg\":\"preset file '/tmp/\xef\xbf\xbd\xef\xbf\xbd.zv' cannot be read\"}\n");
  EXPECT_TRUE(Json::accept(text));
}

// The report escapes a byte of a Linux path that is no UTF-8 as a lone
// surrogate, which JSON readers refuse; pairs and escaped backslashes stay.
TEST(ModuleResultTest, AReportWithLoneSurrogatesIsRead) {
  const struct {
    const char* text;
    const char* value;
  } rows[] = {
      {R"({"file": "/tmp/\udcff.zv"})", "/tmp/\xef\xbf\xbd.zv"},
      {R"({"file": "\udcff\udc80"})", "\xef\xbf\xbd\xef\xbf\xbd"},
      {R"({"file": "\ud83d\ude00 \u00e9"})", "\xf0\x9f\x98\x80 \xc3\xa9"},
      {R"({"file": "C:\\udcff"})", "C:\\udcff"},
      {R"({"file": "\ud83d"})", "\xef\xbf\xbd"},
  };
  for (const auto& row : rows) {
    const Json report = ParseReport(row.text);
    // Indexing needs an object, so a report that was refused ends the test here.
    ASSERT_TRUE(report.is_object()) << row.text;
    EXPECT_EQ(report["file"], row.value) << row.text;
  }
}

}  // namespace
}  // namespace zv
