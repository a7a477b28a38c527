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
  const TProgramState none;
  struct Case {
    const char* name;
    TWindowPlacement placement;
    const TProgramState& state;
    std::wstring expected;
  } cases[] = {
      {"normal", {10, 20, 800, 600, false, true}, recorded, L"10,20,800,600,0"},
      {"box not ticked deletes", {10, 20, 800, 600, true, false}, recorded, L""},
      {"maximized saves the recorded placement", {-8, -8, 1936, 1056, true, true}, recorded, L"5,6,700,500,1"},
      // Maximized from the setting at start-up, never by the user since:
      // the value goes, and the next start takes the system's placement.
      {"maximized at start-up", {-8, -8, 1936, 1056, true, true}, none, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(GUIRectangleToSave(c.placement, c.state), c.expected) << c.name;
}

}  // namespace
}  // namespace zv
