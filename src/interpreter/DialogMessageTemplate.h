#pragma once
// The message box of a dialog section: what it shows, and showing it.

#include <cstdint>
#include <string>

#include "interpreter/PresetRun.h"

namespace zv {

struct TDialogStyle {
  uint32_t style = 0;      // the kMb bits of DialogService.h
  bool iconKnown = false;  // false: the icon code is none of ":E", ":I", ":Q", ":W"
};

// The box's style: always topmost; the icon of `iconCode` (its second
// character after a ':'); the button set of `buttonCode` (its letters in any
// order, without letter case; OK alone when it names no set); the default
// button chosen by the first character of `defaultLetter` (exact; empty
// selects the first button).
TDialogStyle DialogMessageStyle(const std::wstring& iconCode, const std::wstring& buttonCode,
                                const std::wstring& defaultLetter);

// Shows the box through the run's dialogs and waits until it is closed;
// the answer is discarded. Nothing happens when PreferSystemDialogs of the
// run's preset's category's main settings is off (or there is no such
// settings record); an unknown icon code logs message 6 and the box has no
// icon.
void ShowDialogMessage(PresetRun& run, const std::wstring& messageText, const std::wstring& caption,
                       const std::wstring& iconCode, const std::wstring& buttonCode,
                       const std::wstring& defaultLetter);

}  // namespace zv
