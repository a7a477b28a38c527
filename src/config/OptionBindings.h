#pragma once
// One row per key of [Configuration] in Config.ini: what it is read into,
// its default, how it is written back, and how the Options page shows it.
// Loading, saving and the Options page are all driven by these rows: a new
// option is a row here and its texts in the language files.

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "config/ZvTypeDefs.h"
#include "platform/HostContext.h"

namespace zv {

class TXIniDocument;

// The setting a key is read into: text, a switch (0/1), a number or a byte.
using OptionMember = std::variant<std::wstring TMainConfiguration::*, bool TMainConfiguration::*,
                                  int32_t TMainConfiguration::*, uint8_t TMainConfiguration::*>;

// When SaveMainConfiguration writes a key (an empty text deletes it).
enum class OptionWrite {
  kNever,
  kWhenMarked,         // its ChangedOptions entry is set; the member's value
  kAlways,             // the member's value
  kForbiddenMask,      // when the forbidden lists were edited and the mask not overridden; 0 deletes it
  kForbiddenSections,  // likewise for the section list
  kWindowPlacement,    // always; the rectangle, or nothing when the position is not to be saved
};

// A text of the language file: its section and key ({} for none).
struct LanguageTextKey {
  const wchar_t* section = nullptr;
  const wchar_t* key = nullptr;
};

// The rows of the table by name, in the table's order.
enum class Option : uint8_t {
  kPresetsDirectory,
  kLastCategory,
  kLanguage,
  kLanguagesDirectory,
  kExternalEditor,
  kFreePresetsDirectory,
  kTopMost,
  kAutoClose,
  kShowProgress,
  kCloseProcessWait,
  kTerminateAfterWait,
  kShowFreePresets,
  kJournalDirectory,
  kJournalKeep,
  kKeepLayout,
  kForbiddenActions,
  kForbiddenSections,
  kGUIRectangle,
  kDefaultDirectory,
  kLogFile,
  kLogLevel,
  kPreferSystemDialogs,
  kRussianSpeakingLCIDs,
};
inline constexpr size_t kOptionCount = static_cast<size_t>(Option::kRussianSpeakingLCIDs) + 1;

// The control that shows a row on the Options page.
enum class OptionControlKind : uint8_t {
  kNone,         // not on the page
  kFolder,       // label, edit, "..." for a folder, the resolved folder below
  kFile,         // likewise for a program file, which is used as chosen
  kSwitch,       // a check box
  kNumber,       // label, then a digits-only box and its unit
  kList,         // the language list and the boxes about the language file
  kText,         // label and edit
  kActionBoxes,  // one box per action list: the bits of the mask
};

// The group box a row sits in, in the page's order.
enum class OptionGroup : uint8_t { kNone, kLanguage, kMain, kGui, kEditor, kProcesses, kForbiddance };

// What a change on the page does besides storing the value and marking it.
enum class OptionHook : uint8_t {
  kNone,
  kStayOnTop,        // the window follows the switch
  kRereadCatalogue,  // saves, rereads everything and shows the Options page again
  kLoadLanguage,     // the chosen language is loaded and every caption follows it
  kMarkWhenLeft,     // a number is marked, and shown as stored, when its box is left
  kMarkWhenBrowsed,  // a folder is marked when "..." is clicked, even if the dialog is cancelled
  kForbiddenLists,   // rebuilds the forbidden lists and marks them edited
};

struct OptionBinding {
  Option id;
  const wchar_t* key;
  OptionMember member;
  const wchar_t* defaultText = L"";  // for a text member
  int32_t defaultNumber = 0;         // for the other members (a switch: 0 or 1)
  // Puts the resolved value of the member (a folder, a file) where it is
  // used; it may read members of rows above it. Null: the member is used as read.
  void (*resolve)(TMainConfiguration&, const HostContext&) = nullptr;
  ChangedOption changed = coNone;
  OptionWrite write = OptionWrite::kNever;
  // How the Options page shows it: the caption of its control, the help
  // text its controls show (0: none), the control, the group and the place
  // in it (top to bottom), what a change does besides storing it.
  LanguageTextKey label{};
  int helpTopic = 0;
  OptionControlKind control = OptionControlKind::kNone;
  OptionGroup group = OptionGroup::kNone;
  int place = 0;
  OptionHook hook = OptionHook::kNone;
  // The resolved value shown below a folder or file edit.
  std::wstring TMainConfiguration::* shown = nullptr;
  // The caption after a number box.
  LanguageTextKey unit{};
  // Filling the page marks it, so closing the window writes it even when
  // the user touched nothing.
  bool markedByFilling = false;
};

// Every key, in the order SaveMainConfiguration writes them.
std::span<const OptionBinding> OptionBindings();
const OptionBinding& Binding(Option option);

// The folder rule of PresetsDirectory, LanguagesDirectory,
// FreePresetsDirectory and DefaultDirectory: empty gives `defaultFolder`; a
// relative value is put under the program folder; a separator is appended.
// Environment variables are not expanded.
std::wstring ResolveMainFolder(const std::wstring& setting, const std::wstring& defaultFolder,
                               const HostContext& host);
std::wstring DefaultPresetsDirectory(const HostContext& host);
std::wstring DefaultLanguagesDirectory(const HostContext& host);
// Environment variables expanded; a relative name is left for the system's
// program search; empty gives the default editor.
std::wstring ResolveExternalEditor(const std::wstring& setting, const HostContext& host);

// Reads the row's key from the current section of `doc` (in ReadMode) into
// its member; the default when the key is missing. Does not resolve.
void ReadOption(TXIniDocument& doc, const OptionBinding& row, TMainConfiguration& config);

// The member's value as the file holds it: text as it is, a switch as "1" or
// "0", a number in decimal.
std::wstring OptionText(const OptionBinding& row, const TMainConfiguration& config);

}  // namespace zv
