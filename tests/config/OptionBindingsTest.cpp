/*
 * Checks that the table of option bindings agrees with itself, with the language texts and with
 * loading and saving. The first two tests walk the rows and compare their fields, so a new row
 * that lacks a caption, a place or a fitting member fails under its own key name. The last one
 * drives the real load and save through each written row, using the member pointer in the row to
 * change the value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "config/ConfigTestSupport.h"
#include "config/MainConfiguration.h"
#include "config/OptionBindings.h"
#include "lang/LanguageTexts.h"
#include "platform/Text.h"

namespace zv {
namespace {

// Compares the characters and not the pointers. The label must have a section, since a view cannot
// be built from a null pointer; callers test for that first.
bool IsInterfaceText(const LanguageTextKey& label) {
  const auto rows = InterfaceTextTable();
  return std::any_of(rows.begin(), rows.end(), [&](const TLanguageTextRow& row) {
    return std::wstring_view(row.Section) == label.section && std::wstring_view(row.Key) == label.key;
  });
}

TEST(OptionBindings, KeysAndMarksAreUniqueAndLabelsAreLanguageTexts) {
  std::set<std::wstring> keys;
  std::set<int> marks;
  for (const OptionBinding& row : OptionBindings()) {
    SCOPED_TRACE(WideToUtf8(row.key));
    EXPECT_TRUE(keys.insert(row.key).second);
    // Rows without a mark share coNone, so they are left out of the uniqueness check.
    if (row.changed != coNone) {
      EXPECT_TRUE(marks.insert(row.changed).second);
      EXPECT_EQ(row.write, OptionWrite::kWhenMarked);
    }
    EXPECT_TRUE(!row.label.section || IsInterfaceText(row.label));
    EXPECT_EQ(row.helpTopic != 0, row.label.section != nullptr);
  }
  EXPECT_EQ(marks.size(), 14u);  // every mark of the Options page has its key
}

// A row on the Options page has a caption, a help text, a group and a
// place there of its own, and the member its control needs.
TEST(OptionBindings, EveryLabelledRowHasAControl) {
  std::set<std::pair<OptionGroup, int>> places;
  for (const OptionBinding& row : OptionBindings()) {
    SCOPED_TRACE(WideToUtf8(row.key));
    // Looking a row up by its id must lead back to the same element, so two rows with one id would
    // fail here.
    EXPECT_EQ(&Binding(row.id), &row);
    const bool shown = row.control != OptionControlKind::kNone;
    EXPECT_EQ(shown, row.label.section != nullptr);
    EXPECT_EQ(shown, row.group != OptionGroup::kNone);
    // Rows that are not shown stop at the first operand and never claim a place.
    EXPECT_TRUE(!shown || places.insert({row.group, row.place}).second);
    const bool path = row.control == OptionControlKind::kFolder || row.control == OptionControlKind::kFile;
    EXPECT_EQ(path, row.shown != nullptr);
    EXPECT_TRUE(!path || std::holds_alternative<std::wstring TMainConfiguration::*>(row.member));
    EXPECT_TRUE(row.control != OptionControlKind::kNumber ||
                std::holds_alternative<int32_t TMainConfiguration::*>(row.member));
    EXPECT_TRUE(!row.unit.section || IsInterfaceText(row.unit));
    EXPECT_TRUE(!row.markedByFilling || row.changed != coNone);
  }
  EXPECT_EQ(OptionBindings().size(), kOptionCount);
}

// A value unlike the default for every member a row reads into.
void SetOtherValue(const OptionBinding& row, TMainConfiguration& c) {
  // The visitor is compiled once for each member type, so the branches are chosen with if
  // constexpr: text gets the key plus X, a switch is inverted (default 1 gives false), and a
  // number moves by 7 (50 gives 57).
  std::visit(
      [&](auto member) {
        using Value = std::remove_reference_t<decltype(c.*member)>;
        if constexpr (std::is_same_v<Value, std::wstring>)
          c.*member = std::wstring(row.key) + L"X";
        else if constexpr (std::is_same_v<Value, bool>)
          c.*member = row.defaultNumber == 0;
        else
          c.*member = static_cast<Value>(row.defaultNumber + 7);
      },
      row.member);
}

// Each written option, changed and marked alone, is saved so that loading
// reads back exactly that value.
TEST(OptionBindings, EveryMarkedOptionRoundTrips) {
  for (const OptionBinding& row : OptionBindings()) {
    if (row.write != OptionWrite::kWhenMarked && row.write != OptionWrite::kAlways) continue;
    SCOPED_TRACE(WideToUtf8(row.key));
    // A new folder for each row keeps the file saved for one option from affecting the next.
    test::ProgramFolder program;
    auto settings = LoadMainSettings(program.host);
    const std::wstring before = OptionText(row, settings->Configuration);
    SetOtherValue(row, settings->Configuration);
    const std::wstring changed = OptionText(row, settings->Configuration);
    // If the value did not change, the comparison at the end would pass even though nothing had
    // been saved.
    ASSERT_NE(changed, before);
    // Rows that are always written may have no mark, and coNone must not be used as an index.
    if (row.changed != coNone) settings->ChangedOptions[row.changed] = true;
    const TWindowPlacement placement{0, 0, 100, 100, false, false};
    SaveMainConfiguration(program.host, *settings, TProgramState(), placement);
    EXPECT_EQ(OptionText(row, LoadMainSettings(program.host)->Configuration), changed);
  }
}

}  // namespace
}  // namespace zv
