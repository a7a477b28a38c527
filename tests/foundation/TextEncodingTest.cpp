/*
 * Checks the conversion between raw bytes and wide text in both directions. The tests chain the
 * three functions as a loader would: DetectTextEncoding names the encoding and the length of its
 * mark, DecodeText gets the bytes after that mark, and EncodeText puts a mark in front of its
 * Unicode output. Byte strings with embedded NULs need the s suffix, because a plain literal would
 * end at the first one.
 */
#include <gtest/gtest.h>

#include "foundation/TextEncoding.h"

namespace zv {
namespace {

using namespace std::string_literals;

TEST(DetectTextEncoding, MarksAndTheirLengths) {
  // FF FE 00 00 is UTF-32LE while FF FE 00 is still UTF-16LE, so the four-byte marks must be tried
  // before the two-byte ones.
  struct Case {
    std::string bytes;
    TTextEncoding encoding;
    size_t mark;
  } cases[] = {
      {"\x00\x00\xFE\xFF"s, teUtf32BE, 4}, {"\xEF\xBB\xBF" "a", teUtf8, 3},    {"\xFE\xFF"s, teUtf16BE, 2},
      {"\xFF\xFE\x00\x00"s, teUtf32LE, 4}, {"\xFF\xFE" "a\0"s, teUtf16LE, 2}, {"\xFF\xFE"s, teUtf16LE, 2},
      {"\xEF\xBB\x41"s, teAnsi, 0},        {"\xFF\xFE\x00"s, teUtf16LE, 2},   {""s, teAnsi, 0},
      {"\x00\x00\xFE"s, teAnsi, 0},
  };
  for (const auto& c : cases) {
    // 99 is no valid length, so the cases that expect 0 also prove that the mark is written when
    // none is found.
    size_t mark = 99;
    EXPECT_EQ(DetectTextEncoding(c.bytes, &mark), c.encoding);
    EXPECT_EQ(mark, c.mark);
  }
}

TEST(DecodeText, EveryEncodingGivesTheSameText) {
  // U+1F600 lies beyond 16 bits: UTF-16 needs the pair D83D DE00 for it, UTF-32 the single unit
  // 0001F600.
  const std::wstring expected = L"a\u00E9\u20AC\U0001F600";
  struct Case {
    std::string bytes;
    TTextEncoding encoding;
  } cases[] = {
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", teUtf8},
      {"a\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE"s, teUtf16LE},
      {"\0a\0\xE9\x20\xAC\xD8\x3D\xDE\x00"s, teUtf16BE},
      {"a\0\0\0\xE9\0\0\0\xAC\x20\0\0\x00\xF6\x01\0"s, teUtf32LE},
      {"\0\0\0a\0\0\0\xE9\0\0\x20\xAC\0\x01\xF6\x00"s, teUtf32BE},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes, c.encoding), expected) << int(c.encoding);
}

TEST(DecodeText, KeepsNulAsACharacter) {
  EXPECT_EQ(DecodeText("ab\0cd"s, teUtf8), L"ab\0cd"s);
  EXPECT_EQ(DecodeText("a\0\0\0b\0"s, teUtf16LE), L"a\0b"s);
}

TEST(EncodeText, RoundTripsEveryEncodingWithItsMark) {
  const std::wstring text = L"[S]\r\nk=\u00E9\u20AC\U0001F600\r\n";
  for (TTextEncoding e : {teUtf8, teUtf16LE, teUtf16BE}) {
    const std::string bytes = EncodeText(text, e);
    size_t mark = 0;
    EXPECT_EQ(DetectTextEncoding(bytes, &mark), e);
    EXPECT_EQ(DecodeText(std::string_view(bytes).substr(mark), e), text);
  }
  // UTF-32 documents are written as UTF-16LE.
  EXPECT_EQ(EncodeText(L"a", teUtf32BE), "\xFF\xFE" "a\0"s);
}

// Long texts where ASCII runs of every length up to past a block of sixteen
// alternate with sequences of every length, escaped bytes among them: each
// piece must come out as its own bytes, wherever it falls.
TEST(EncodeText, Utf8OfLongMixedTexts) {
  struct Piece {
    std::wstring text;
    std::string utf8;
  } pieces[] = {
      {L"\u00E9", "\xC3\xA9"},           {L"\u20AC", "\xE2\x82\xAC"}, {L"\U0001F600", "\xF0\x9F\x98\x80"},
      {L"\u042F\u0436", "\xD0\xAF\xD0\xB6"}, {DecodeText("\xFF", teUtf8), "\xFF"},
  };
  // With 0 no ASCII stands between the pieces, and the check of runs below avoids n % 0. With 40
  // the runs have 0 to 39 characters.
  for (size_t runs : {0u, 5u, 40u}) {
    std::wstring text;
    std::string expected;
    for (int n = 0; n < 2000; ++n) {
      const Piece& piece = pieces[n % std::size(pieces)];
      const std::string ascii(runs ? n % runs : 0, static_cast<char>('a' + n % 26));
      text += std::wstring(ascii.begin(), ascii.end()) + piece.text;
      expected += ascii + piece.utf8;
    }
    EXPECT_EQ(EncodeText(text, teUtf8), "\xEF\xBB\xBF" + expected) << "ASCII runs up to " << runs;
  }
}

TEST(EncodeText, InvalidUtf8BytesComeBackUnchanged) {
  // E9 and C3 are lead bytes without their continuation, ED A0 80 would be a surrogate, and F8
  // starts no sequence.
  const std::string raw = "caf\xE9 \xC3 \xED\xA0\x80 \xF8";
  EXPECT_EQ(EncodeText(DecodeText(raw, teUtf8), teUtf8), "\xEF\xBB\xBF" + raw);
}

TEST(EncodeText, UnpairedSurrogatesInUtf16Survive) {
  // The a keeps D800 and DC01 apart, since side by side they would form a valid pair.
  const std::string raw = "\x00\xD8" "a\0\x01\xDC"s;
  EXPECT_EQ(EncodeText(DecodeText(raw, teUtf16LE), teUtf16LE), "\xFF\xFE" + raw);
}

}  // namespace
}  // namespace zv
