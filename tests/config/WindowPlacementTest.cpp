#include <gtest/gtest.h>

#include "config/WindowPlacement.h"

namespace zv {
namespace {

TEST(GUIRectangle, ParseFillsMissingFieldsWithMinusOne) {
  struct Case {
    std::wstring text;
    TGUIRectangle expected;
  } cases[] = {
      {L"", {-1, -1, -1, -1, 0}},
      {L"10,20,800,600,1", {10, 20, 800, 600, 1}},
      {L"10,20", {10, 20, -1, -1, 0}},
      {L"-5,x,800px,600,", {-5, 0, 800, 600, 0}},
      {L"1,2,3,4,1,extra", {1, 2, 3, 4, 1}},
      {L"1,2,3,4", {1, 2, 3, 4, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(ParseGUIRectangle(c.text) == c.expected) << c.text;
}

TEST(GUIRectangle, FieldsToApply) {
  struct Case {
    std::wstring text;
    TGUIRectangleUse expected;  // Left, Top, Width, Height, Maximize
  } cases[] = {
      {L"10,20,800,600,0", {true, true, true, true, false}},
      {L"-8,-8,800,600,1", {true, true, true, true, true}},  // maximized: a negative corner still applies
      {L"-8,5,800,600,0", {false, true, true, true, false}},
      {L"0,0,299,300,0", {true, true, false, true, false}},  // below the minimum width
      {L"0,0,300,200,2", {true, true, true, false, false}},  // only 1 maximizes
      {L"", {false, false, false, false, false}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(GUIRectangleFieldsToApply(ParseGUIRectangle(c.text), 300, 250) == c.expected) << c.text;
}

TEST(GUIRectangle, ValueToSave) {
  TProgramState recorded;
  RecordMaximizedRectangle(recorded, 5, 6, 700, 500);
  EXPECT_EQ(recorded.MaximizedRectangle, L"5,6,700,500,1");
  TMainConfiguration startedMaximized;
  startedMaximized.GUIRectangle = L"1,2,640,480,1";
  const TProgramState none;
  const TMainConfiguration noSetting;
  struct Case {
    const char* name;
    TWindowPlacement placement;
    const TProgramState& state;
    const TMainConfiguration& config;
    std::wstring expected;
  } cases[] = {
      {"normal", {10, 20, 800, 600, false, true}, recorded, noSetting, L"10,20,800,600,0"},
      {"box not ticked deletes", {10, 20, 800, 600, true, false}, recorded, noSetting, L""},
      {"maximized saves the recorded placement", {-8, -8, 1936, 1056, true, true}, recorded, noSetting,
       L"5,6,700,500,1"},
      // Maximized from the setting at start-up, never since: the setting read
      // is kept instead of an empty value that would lose the placement.
      {"maximized at start-up", {-8, -8, 1936, 1056, true, true}, none, startedMaximized, L"1,2,640,480,1"},
      {"maximized, nothing known", {-8, -8, 1936, 1056, true, true}, none, noSetting, L"-8,-8,1936,1056,1"},
  };
  for (const Case& c : cases) EXPECT_EQ(GUIRectangleToSave(c.placement, c.state, c.config), c.expected) << c.name;
}

}  // namespace
}  // namespace zv
