#pragma once
// The licence and the help texts of the Options page's keys, in English and
// in Russian, as 7-bit RTF ready for the rich-text views.

#include <string>

namespace zv {

// Help topics run from 0 to 21; each non-empty one explains one key of
// [Configuration] in the program's Config.ini.
inline constexpr int kHelpTopicCount = 25;

// The help of topic `topic`: a bold heading "1.1.1.N) Key=", what the key
// does, and its default in bold. Empty for topic 0, for the topics no key
// has, and for numbers outside 0..21.
std::string HelpText(int topic, bool russian);

// The help of the History page, which no key has: a bold heading and what
// the page shows and does.
std::string HistoryHelpText(bool russian);

// The licence: six paragraphs with a blank line between them.
std::string LicenceText(bool russian);

}  // namespace zv
