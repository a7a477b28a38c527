#pragma once
// One row per key of [Configuration] in Config.ini: what it is read into,
// its default, how it is written back, and how the Options page shows it.
// Loading, saving and the Options page are all driven by these rows.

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

struct OptionBinding {
  const wchar_t* key;
  OptionMember member;
  const wchar_t* defaultText = L"";  // for a text member
  int32_t defaultNumber = 0;         // for the other members (a switch: 0 or 1)
  // Puts the resolved value of the member (a folder, a file) where it is
  // used; it may read members of rows above it. Null: the member is used as read.
  void (*resolve)(TMainConfiguration&, const HostContext&) = nullptr;
  ChangedOption changed = coNone;
  OptionWrite write = OptionWrite::kNever;
  LanguageTextKey label{};  // the caption of its control on the Options page
  int helpTopic = 0;      // the help text shown for its control; 0: none
};

// Every key, in the order SaveMainConfiguration writes them.
std::span<const OptionBinding> OptionBindings();

// Reads the row's key from the current section of `doc` (in ReadMode) into
// its member; the default when the key is missing. Does not resolve.
void ReadOption(TXIniDocument& doc, const OptionBinding& row, TMainConfiguration& config);

// The member's value as the file holds it: text as it is, a switch as "1" or
// "0", a number in decimal.
std::wstring OptionText(const OptionBinding& row, const TMainConfiguration& config);

}  // namespace zv
