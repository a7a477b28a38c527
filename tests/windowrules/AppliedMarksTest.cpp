// The check behind the window's marks: every preset reported once, in
// order, from a thread of its own; a check given up midway ends cleanly.

#include "windowrules/AppliedMarks.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

#include "runner/StartUp.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

class AppliedMarksTest : public test::AppFixture {
 protected:
  AppliedMarksTest() {
    // As the INI document writes it: a blank line ends each section.
    dir_.WriteText(L"target.ini", L"[General]\r\nKey=1\r\n\r\n");
    TCatalogueLists lists;
    StartUp(app_, {}, lists);
  }

  // Presets that alternately keep and change the target.
  std::vector<TPresetLocation> Presets(int count) {
    std::vector<TPresetLocation> presets;
    for (int i = 0; i < count; ++i) {
      const std::wstring file = L"Presets\\Cat\\p" + std::to_wstring(i) + L".zv";
      dir_.WriteText(file, L"[im|" + dir_.Path(L"target.ini") + L"|General]\r\nKey=" + std::to_wstring(1 + i % 2) +
                               L"\r\n");
      presets.push_back({dir_.Path(L"Presets\\Cat\\"), dir_.Path(file)});
    }
    return presets;
  }

  AppliedMarksCheck::Report Recorder() {
    return [this](size_t index, bool inEffect) {
      std::lock_guard lock(mutex_);
      reports_.emplace_back(index, inEffect);
    };
  }

  std::mutex mutex_;
  std::vector<std::pair<size_t, bool>> reports_;
};

TEST_F(AppliedMarksTest, ReportsEveryPresetInOrder) {
  AppliedMarksCheck check(app_, Presets(4), Recorder());
  check.Wait();
  const std::vector<std::pair<size_t, bool>> expected = {{0, true}, {1, false}, {2, true}, {3, false}};
  EXPECT_EQ(reports_, expected);
  EXPECT_EQ(dir_.ReadBytes(L"target.ini"), "[General]\r\nKey=1\r\n\r\n");
}

// Whenever it is given up, what it reported is a correct beginning of the
// list, and nothing comes after it is gone.
TEST_F(AppliedMarksTest, GivenUpMidwayItStopsCleanly) {
  const std::vector<TPresetLocation> presets = Presets(40);
  for (int round = 0; round < 3; ++round) {
    auto check = std::make_unique<AppliedMarksCheck>(app_, presets, Recorder());
    check.reset();
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < reports_.size(); ++i) {
      EXPECT_EQ(reports_[i], std::make_pair(i, i % 2 == 0));
    }
    reports_.clear();
  }
}

// The same pass finds what /check would report of each preset, with the
// line it is on, and nothing for a sound one.
TEST_F(AppliedMarksTest, FindsEachPresetsProblems) {
  std::vector<TPresetLocation> presets = Presets(2);
  dir_.WriteText(L"Presets\\Cat\\p1.zv", L"[Configuration]\r\n\r\n[iQ|x.ini|S]\r\nk=v\r\n");
  AppliedMarksCheck check(app_, presets, Recorder());
  check.Wait();
  EXPECT_TRUE(check.Problems(0).empty());
  const std::vector<TPresetProblem> problems = check.Problems(1);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, presets[1].file);
  EXPECT_EQ(problems[0].line, 3);
  EXPECT_EQ(problems[0].message, L"unknown operation \"iQ\"");
  EXPECT_TRUE(check.Problems(2).empty());
}

TEST_F(AppliedMarksTest, AnEmptyListReportsNothing) {
  AppliedMarksCheck check(app_, {}, Recorder());
  check.Wait();
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace zv
