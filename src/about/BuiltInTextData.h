#pragma once
// The wording of the built-in texts in one language; BuiltInTexts.cpp lays
// it out as RTF.

#include <array>

#include "about/BuiltInTexts.h"

namespace zv {

struct THelpTopicText {
  const wchar_t* Description = nullptr;  // '\n' starts a new line
  const wchar_t* Default = nullptr;
};

inline constexpr int kLicenceParagraphCount = 6;
inline constexpr int kHistoryHelpParagraphCount = 3;

struct TBuiltInTextData {
  const wchar_t* DefaultLabel;  // put before each key's default
  // By topic number; topics without a key stay empty.
  std::array<THelpTopicText, kHelpTopicCount> Topics;
  std::array<const wchar_t*, kLicenceParagraphCount> Licence;
  // The help of the History page: its heading, then its paragraphs.
  const wchar_t* HistoryHeading = nullptr;
  std::array<const wchar_t*, kHistoryHelpParagraphCount> HistoryHelp{};
};

const TBuiltInTextData& EnglishTextData();
const TBuiltInTextData& RussianTextData();

}  // namespace zv
