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

struct TBuiltInTextData {
  const wchar_t* DefaultLabel;  // put before each key's default
  // By topic number; topics without a key stay empty.
  std::array<THelpTopicText, kHelpTopicCount> Topics;
  std::array<const wchar_t*, kLicenceParagraphCount> Licence;
};

const TBuiltInTextData& EnglishTextData();
const TBuiltInTextData& RussianTextData();

}  // namespace zv
