#pragma once
// The main window started over a test's application as the program starts
// it after StartUp, for the window tests of every page.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/StartUp.h"
#include "ui/MainUnit.h"

namespace zv::test {

// `prepare` runs before the window is built: tests replace endProcess and
// the like there.
inline std::unique_ptr<MainUnit> StartMainWindow(AppContext& app, const std::vector<std::wstring>& args,
                                                 const std::function<void(MainUnit&)>& prepare) {
  TCatalogueLists lists;
  EXPECT_EQ(StartUp(app, args, lists), StartUpResult::kShowCatalogue);
  auto unit = std::make_unique<MainUnit>(app, args, lists);
  prepare(*unit);
  EXPECT_TRUE(unit->BuildMainWindow());
  unit->Show();
  ui::Window::PumpPendingMessages();
  return unit;
}

}  // namespace zv::test
