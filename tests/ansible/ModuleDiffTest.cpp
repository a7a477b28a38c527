// A run's changes as Ansible's diff: text files as before/after pairs.

#include <gtest/gtest.h>

#include "ansible/ModuleDiff.h"
#include "platform/Text.h"

namespace zv {
namespace {

using Json = nlohmann::json;

// The state of a file that exists; in the tests below a default PathState{} stands for a path that
// is not there.
PathState File(std::string bytes) { return {PathState::kFile, std::move(bytes)}; }

TEST(ModuleDiffTest, TextFilesArePairsAndTheRestIsPrepared) {
  RunChanges changes;
  changes.files = {
      {L"/e.ini", File("[A]\nx=1\n"), File("[A]\nx=2\n")},
      {L"/new.ini", PathState{}, File("[B]\n")},
      {L"/gone.ini", File("[C]\n"), PathState{}},
      {L"/pic.bin", File(std::string("\x01\0\x02", 3)), File(std::string("\x01\0\x03", 3))},
      {L"/dir", PathState{}, PathState{PathState::kFolder, ""}},
  };
  changes.actions = {{ProcessAction::kStart, L"/usr/bin/editor", L"--x", L""}};
  const Json diff = ModuleDiff(changes);
  // Five files and one process action: the files come first in their order, then the action.
  ASSERT_EQ(diff.size(), 6u);
  EXPECT_EQ(diff[0], (Json{{"before_header", "/e.ini"}, {"after_header", "/e.ini"}, {"before", "[A]\nx=1\n"}, {"after", "[A]\nx=2\n"}}));
  // The side where the file does not exist is empty text, so a created or deleted file still gives
  // a pair.
  EXPECT_EQ(diff[1]["before"], "");
  EXPECT_EQ(diff[1]["after"], "[B]\n");
  EXPECT_EQ(diff[2]["after"], "");
  // Binary bytes, a folder and a process have no text to pair, so each becomes the line its
  // formatter gives.
  EXPECT_EQ(diff[3], (Json{{"prepared", WideToUtf8(FormatFileChange(changes.files[3]))}}));
  EXPECT_EQ(diff[4], (Json{{"prepared", WideToUtf8(FormatFileChange(changes.files[4]))}}));
  EXPECT_EQ(diff[5], (Json{{"prepared", WideToUtf8(FormatProcessAction(changes.actions[0]))}}));
}

// The result has to be an empty array; a null value would not compare equal.
TEST(ModuleDiffTest, NoChangesNoEntries) { EXPECT_EQ(ModuleDiff(RunChanges()), Json::array()); }

}  // namespace
}  // namespace zv
