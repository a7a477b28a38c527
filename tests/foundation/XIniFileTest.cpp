#include <gtest/gtest.h>

#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "foundation/XIniFile.h"
#include "platform/HostFiles.h"
#include "platform/Text.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

using namespace std::string_literals;
using test::TempDir;

// A document parsed from text, not bound to a file.
std::unique_ptr<TXIniDocument> Parse(const std::wstring& text, bool caseSensitive = true) {
  auto doc = std::make_unique<TXIniDocument>();
  // No file is bound here, so a change must not start a save.
  doc->AutoSave = false;
  doc->CaseSensitive = caseSensitive;
  // Set explicitly, so the expected texts with CR LF also hold on a platform whose new files use
  // LF.
  doc->LineBreakStyle = LineBreak::kCrLf;
  ParseXIniText(*doc, text);
  return doc;
}

// The lines of section i as the document holds them, without asking for its
// live list (which would change how the section keeps them).
TStringList LinesOf(const TXIniDocument& doc, size_t i) {
  const TXIniSection& section = doc.Sections().at(i);
  TStringList lines;
  for (size_t j = 0; j < section.LineCount(); ++j) lines.emplace_back(section.Line(j));
  return lines;
}

std::wstring ReadOrNone(const TXIniDocument& doc, const std::wstring& section, const std::wstring& key) {
  std::wstring value;
  return doc.ReadSectionValue(section, key, value) == ReadStatus::kFound ? value : L"<none>";
}

TEST(XIniLoad, ClassifiesLines) {
  auto doc = Parse(
      L"pre=1\r\n"
      L"\r\n"
      L"  [Main] ; note \r\n"
      L"   k=1   \r\n"
      L"\t;comment\r\n"
      L";[Old]  tail  \r\n"
      L";x=1\r\n"
      L"[Sec\r\n"
      L"word\r\n");
  // Four sections: the preamble, Main, the commented Old, and Sec, whose header lacks its closing
  // bracket but still counts.
  ASSERT_EQ(doc->LastSectionIndex(), 3);
  EXPECT_EQ(LinesOf(*doc, 0), (TStringList{L"", L"pre=1"}));
  EXPECT_EQ(doc->GetSectionName(1), L"Main");
  // The blank in front of the note is kept while the one at the line's end goes; ordinary lines
  // lose their blanks at both ends.
  EXPECT_EQ(LinesOf(*doc, 1), (TStringList{L" ; note", L"k=1", L";comment"}));
  // A header behind a semicolon opens a section of its own whose name starts with the mark, which
  // is why the search for plain Old fails below. Its rest keeps its trailing blanks, unlike that
  // of Main.
  EXPECT_EQ(doc->GetSectionName(2), std::wstring(1, CommentedSectionMark) + L"Old");
  EXPECT_EQ(LinesOf(*doc, 2), (TStringList{L"  tail  ", L";x=1"}));
  EXPECT_EQ(doc->GetSectionName(3), L"Sec");
  EXPECT_EQ(doc->FindSection(L"Old"), -1);
}

TEST(XIniLoad, NoHeadersAndUnterminatedLastLine) {
  auto doc = Parse(L"a=1\r\nb=2");
  // Without a header all lines belong to the preamble, which the empty name finds. The last line
  // counts although no break ends it.
  EXPECT_EQ(doc->LastSectionIndex(), 0);
  EXPECT_EQ(ReadOrNone(*doc, L"", L"b"), L"2");
}

TEST(XIniLoad, EveryLineBreakStyleSplitsLines) {
  // The last text mixes the styles: CR LF has to count as one break, and a lone CR or LF as one
  // each.
  for (const std::wstring text : {L"[S]\na=1\nb=2\n", L"[S]\ra=1\rb=2\r", L"[S]\r\na=1\nb=2\r"}) {
    auto doc = Parse(text);
    ASSERT_EQ(doc->LastSectionIndex(), 1);
    EXPECT_EQ(LinesOf(*doc, 1), (TStringList{L"", L"a=1", L"b=2"}));
  }
}

TEST(XIniLookup, KeysAndValues) {
  auto doc = Parse(
      L"[A]\r\nk=1\r\nk=2\r\nkey = value\r\nword\r\n;c=1\r\nq=\"quoted\"\r\nempty=\r\n");
  // The first of two equal keys wins. Blanks around a name are ignored both in the line and in the
  // key asked for, but those after the = belong to the value, so "key = value" reads as " value".
  // A line without = is a key with an empty value.
  struct Case {
    std::wstring key, value;
  } cases[] = {
      {L"k", L"1"},        {L"key", L" value"}, {L"key ", L" value"}, {L" key\t", L" value"}, {L"word", L""},
      {L"c", L"<none>"},   {L";c", L"1"},       {L"q", L"\"quoted\""}, {L"empty", L""},
      {L"K", L"<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadOrNone(*doc, L"A", c.key), c.value) << c.key;

  std::wstring name, value;
  EXPECT_EQ(doc->ReadLine(1, 4, name, value), 1);
  EXPECT_EQ(name, L"word");
  EXPECT_EQ(doc->ReadLine(1, 1, name, value), 0);
  EXPECT_EQ(value, L"1");
  EXPECT_EQ(doc->ReadLine(1, 99, name, value), 2);
  EXPECT_EQ(doc->ReadLine(7, 1, name, value), 2);
  // FindKey tells a missing section, -2, from a missing key, -1.
  EXPECT_EQ(doc->FindKey(7, L"k"), -2);
  EXPECT_EQ(doc->FindKey(1, L"missing"), -1);
}

TEST(XIniLookup, CaseSensitivity) {
  auto exact = Parse(L"[Main]\r\nKey=1\r\n", true);
  auto loose = Parse(L"[Main]\r\nKey=1\r\n", false);
  EXPECT_EQ(exact->FindSection(L"MAIN"), -1);
  EXPECT_EQ(ReadOrNone(*exact, L"Main", L"key"), L"<none>");
  EXPECT_EQ(loose->FindSection(L"MAIN"), 1);
  EXPECT_EQ(ReadOrNone(*loose, L"MAIN", L"key"), L"1");
  // The preamble answers to the empty name.
  EXPECT_EQ(loose->FindSection(L""), 0);
}

// Documents of many sections find them through an index of names, which
// must answer as a search in order does through every kind of change.
TEST(XIniLookup, IndexedSectionsAnswerAsASearchInOrder) {
  std::wstring text;
  // The 40 headers share 30 names, so S0 to S9 occur twice: S0 is section 1 and section 31. A
  // search must give the lower index.
  for (int i = 0; i < 40; ++i) text += L"[S" + std::to_wstring(i % 30) + L"]\r\n";
  auto doc = Parse(text);
  // The reference answer: a plain walk from the preamble on that returns the first match under the
  // current case rule.
  const auto inOrder = [&doc](const std::wstring& name) {
    for (int32_t i = 0; i <= doc->LastSectionIndex(); ++i) {
      const std::wstring own = doc->GetSectionName(i);
      if (doc->CaseSensitive ? own == name : SameTextNoCase(own, name)) return i;
    }
    return -1;
  };
  using Change = void (*)(TXIniDocument&);
  // The changes add up on one document. Deleting section 3, the first S2, moves the S2 at 33 down
  // to 32, and it must then be found there. Switching CaseSensitive changes which names count as
  // equal without touching a section.
  const Change changes[] = {
      [](TXIniDocument&) {},
      [](TXIniDocument& d) { d.AddSection(L"New"); },
      [](TXIniDocument& d) { d.WriteSectionValue(L"Other", L"k", L"v"); },
      [](TXIniDocument& d) { d.RenameSection(1, L"Renamed"); },
      [](TXIniDocument& d) { d.RenameSection(35, L"S2"); },
      [](TXIniDocument& d) { d.DeleteSection(3); },
      [](TXIniDocument& d) { d.InsertSection(2, L"S29", {}); },
      [](TXIniDocument& d) { d.CaseSensitive = false; },
      [](TXIniDocument& d) { d.AddSection(L"NEW"); },
      [](TXIniDocument& d) { d.AddSection(L"s7"); },
      [](TXIniDocument& d) { d.CaseSensitive = true; },
      [](TXIniDocument& d) {
        // At the next lookup the flag is as it was at the previous one, though a section was added
        // in between under the other rule.
        d.CaseSensitive = false;
        d.AddSection(L"Mixed");
        d.CaseSensitive = true;
      },
      [](TXIniDocument& d) { ParseXIniText(d, L"[Parsed]\r\n[S1]\r\n"); },
  };
  for (size_t c = 0; c < std::size(changes); ++c) {
    changes[c](*doc);
    // The list holds names in both cases and names that appear only after some change. Asking for
    // all of them at each step shows both stale hits and stale misses.
    for (const std::wstring name : {L"", L"S0", L"s0", L"S1", L"S2", L"S7", L"s7", L"S29", L"New", L"NEW", L"Other",
                                    L"Renamed", L"Mixed", L"mixed", L"Parsed", L"missing"})
      EXPECT_EQ(doc->FindSection(name), inOrder(name)) << "change " << c << ", " << WideToUtf8(name);
  }
}

// Large sections find keys through an index of their name parts, which
// must answer as a search in order does (a live list is searched in order)
// through every kind of change, with names held as bytes of any kind.
TEST(XIniLookup, IndexedKeysAnswerAsASearchInOrder) {
  std::string bytes = "[Big]\r\n";
  for (int k = 0; k < 300; ++k) bytes.append("k").append(std::to_string(k % 250)).append("=1\r\n");
  bytes += "K7=upper\r\n\xC3\x89t\xC3\xA9=accented\r\n\xFF\x80=invalid\r\nword\r\n";
  TXIniDocument indexed, inOrder;
  for (TXIniDocument* doc : {&indexed, &inOrder}) {
    doc->AutoSave = false;
    ParseXIniBytes(*doc, bytes);
  }
  // Taking the live list switches this document to the search in order, which makes it the
  // reference for the other.
  inOrder.SectionLines(1);
  using Change = void (*)(TXIniDocument&);
  // Each change is applied to both documents and builds on those before it. Deleted and renamed
  // lines shift or replace earlier matches, so positions held in an index have to follow.
  const Change changes[] = {
      [](TXIniDocument&) {},
      [](TXIniDocument& d) { d.CaseSensitive = false; },
      [](TXIniDocument& d) { d.WriteValue(1, L"k7", L"again"); },  // the first k7 stays where it is
      [](TXIniDocument& d) { d.WriteValue(1, L"new", L"1"); },
      [](TXIniDocument& d) { d.AppendValue(1, L"NEW", L"2"); },
      [](TXIniDocument& d) { d.CaseSensitive = true; },
      [](TXIniDocument& d) { d.RenameKey(1, L"k3", L"K7"); },
      [](TXIniDocument& d) { d.DeleteKey(1, L"k1"); },
      [](TXIniDocument& d) { d.CaseSensitive = false; },
      [](TXIniDocument& d) { d.DeleteLine(1, 5); },
      [](TXIniDocument& d) { d.RenameKey(1, L"\u00C9T\u00C9", L"k1"); },
  };
  // DCFF DC80 is how the invalid bytes FF 80 appear in decoded text. k260 does not exist, as the
  // key numbers stop at 249.
  const std::wstring keys[] = {L"k0",      L"k1",      L"K1",           L"k3",          L"k7",   L"K7",
                               L"k249",    L"k260",    L"new",          L"NEW",         L"word", L"\u00E9t\u00E9",
                               L"\u00C9T\u00C9", L"\xDCFF\xDC80", L"missing", L""};
  for (size_t c = 0; c < std::size(changes); ++c) {
    changes[c](indexed);
    changes[c](inOrder);
    for (const std::wstring& key : keys)
      EXPECT_EQ(indexed.FindKey(1, key), inOrder.FindKey(1, key)) << "change " << c << ", " << WideToUtf8(key);
  }
}

TEST(XIniLookup, IntegersAndBooleans) {
  auto doc = Parse(L"[A]\r\nn=12abc\r\nb=1\r\nt=true\r\nw=abc\r\n");
  int32_t n = 5;
  bool b = false;
  EXPECT_EQ(doc->ReadInteger(1, L"n", n), ReadStatus::kFound);
  EXPECT_EQ(n, 12);
  // A missing key does not leave the output alone: n goes from 12 to 0.
  EXPECT_EQ(doc->ReadInteger(1, L"missing", n), ReadStatus::kMissing);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(doc->ReadBoolean(1, L"b", b), ReadStatus::kFound);
  EXPECT_TRUE(b);
  // The word true does not count as true: b, which the read before had set, is turned off again.
  doc->ReadBoolean(1, L"t", b);
  EXPECT_FALSE(b);

  // The Exchange calls work on the selected section. Here they read, and give the default only
  // when the key is absent.
  doc->SelectSection(L"A");
  EXPECT_EQ(doc->ExchangeInteger(L"w", 9), 0);  // present but letters: 0, not the default
  EXPECT_EQ(doc->ExchangeInteger(L"missing", 9), 9);
  EXPECT_FALSE(doc->ExchangeBoolean(L"w", true));
  EXPECT_TRUE(doc->ExchangeBoolean(L"missing", true));
  EXPECT_EQ(doc->ExchangeString(L"missing", L"def"), L"def");
  EXPECT_EQ(doc->ExchangeString(L"n", L"def"), L"12abc");
}

TEST(XIniWrite, WriteValueReplacesFirstMatchOrAppends) {
  auto doc = Parse(L"[A]\r\nk=1\r\nk=2\r\n");
  doc->WriteValue(1, L"k", L"3");
  doc->WriteValue(1, L"new", L"x");
  EXPECT_EQ(LinesOf(*doc, 1), (TStringList{L"", L"k=3", L"k=2", L"new=x"}));
  EXPECT_TRUE(doc->Modified);
  // Reset so that the last check can show that a write to section 9, which does not exist, changes
  // nothing.
  doc->Modified = false;
  doc->WriteValue(9, L"k", L"v");
  EXPECT_FALSE(doc->Modified);
}

// A changed line keeps the blanks after its "=", but an empty value takes
// none: the line would end in blanks, which loading it again drops.
TEST(XIniWrite, WriteValueKeepsTheLinesSpacingButNoTrailingBlanks) {
  auto doc = Parse(L"[A]\r\nmode = true\r\nname = x\r\n");
  doc->WriteValue(1, L"mode", L"false");
  doc->WriteValue(1, L"name", L"");
  EXPECT_EQ(LinesOf(*doc, 1), (TStringList{L"", L"mode = false", L"name ="}));
  const auto reloaded = Parse(doc->BuildText());
  EXPECT_EQ(LinesOf(*reloaded, 1), LinesOf(*doc, 1));
}

TEST(XIniWrite, CurrentSectionCreatedOnlyWithAName) {
  auto doc = Parse(L"");
  // In WriteMode the same Exchange calls store their argument and return it. Selecting an absent
  // name leaves CurrentSection at -1; the first write creates the section, and the second goes
  // into it instead of making another.
  doc->Mode = WriteMode;
  doc->SelectSection(L"New");
  EXPECT_EQ(doc->CurrentSection, -1);
  EXPECT_EQ(doc->ExchangeInteger(L"n", -4), -4);
  doc->ExchangeBoolean(L"b", true);
  EXPECT_EQ(doc->FindSection(L"New"), 1);
  EXPECT_EQ(LinesOf(*doc, 1), (TStringList{L"", L"n=-4", L"b=1"}));

  auto nameless = Parse(L"[A]\r\n");
  nameless->SelectSection(L"");
  // The empty name is that of the preamble, so -1 is set by hand to reach the case of no current
  // section and no name. The write is then dropped.
  nameless->CurrentSection = -1;
  nameless->WriteValue(-1, L"k", L"v");
  EXPECT_EQ(nameless->LastSectionIndex(), 1);
  EXPECT_FALSE(nameless->Modified);
}

TEST(XIniWrite, ExchangeSectionLines) {
  auto doc = Parse(L"[A]\r\nx=1\r\ny=2\r\n");
  TStringList lines{L"keep"};
  doc->SelectSection(L"A");
  // Reading appends the lines from 1 on to what the list already holds and leaves out the rest of
  // the header. An absent section adds nothing.
  doc->ExchangeSectionLines(lines);
  EXPECT_EQ(lines, (TStringList{L"keep", L"x=1", L"y=2"}));
  doc->SelectSection(L"Missing");
  doc->ExchangeSectionLines(lines);
  EXPECT_EQ(lines.size(), 3u);

  doc->Mode = WriteMode;
  TStringList replacement{L"a", L"b"};
  doc->SelectSection(L"A");
  doc->ExchangeSectionLines(replacement);
  EXPECT_EQ(LinesOf(*doc, 1), (TStringList{L"", L"a", L"b"}));
  doc->SelectSection(L"");
  doc->CurrentSection = -1;
  doc->ExchangeSectionLines(replacement);  // appends a section even with an empty name
  EXPECT_EQ(doc->LastSectionIndex(), 2);
  EXPECT_EQ(doc->GetSectionName(2), L"");
}

TEST(XIniWrite, IndexOperationsRefuseThePreamble) {
  auto doc = Parse(L"p=1\r\n[A] trailer\r\nk=1\r\n");
  // These calls leave section 0 as it is and do not set Modified.
  doc->DeleteSection(0);
  doc->ClearSection(0);
  doc->DeleteLine(0, 1);
  doc->DeleteKey(0, L"p");
  EXPECT_EQ(LinesOf(*doc, 0), (TStringList{L"", L"p=1"}));
  EXPECT_FALSE(doc->Modified);

  doc->DeleteLine(1, 0);
  EXPECT_EQ(LinesOf(*doc, 1), (TStringList{L"", L"k=1"}));
  doc->DeleteKey(1, L"absent");
  EXPECT_TRUE(doc->Modified);
  doc->RenameKey(1, L"k", L"kk");
  EXPECT_EQ(LinesOf(*doc, 1)[1], L"kk=1");
  doc->ClearSection(1);
  EXPECT_EQ(LinesOf(*doc, 1), TStringList{L""});
  // AddSection does not look for an existing name, so there are now two sections called A.
  doc->AddSection(L"A");
  EXPECT_EQ(doc->LastSectionIndex(), 2);
  // The new section takes index 1 and the later ones move up; the first line given is the rest of
  // its header. An index past the end, such as 9 below, inserts nothing.
  doc->InsertSection(1, L"First", {L"", L"z=1"});
  EXPECT_EQ(doc->GetSectionName(1), L"First");
  doc->InsertSection(9, L"Nowhere", {});
  EXPECT_EQ(doc->LastSectionIndex(), 3);
  doc->DeleteSection(1);
  EXPECT_EQ(doc->GetSectionName(1), L"A");
}

TEST(XIniSave, NormalisesText) {
  auto doc = Parse(
      L"\r\n  pre=1\r\n\r\n[Main]   ; note  \r\n\r\n  k = 1  \r\n;[Old]  x \r\n;x=1\r\n[Empty]\r\n\r\n");
  // Empty lines and indents go, and one empty line follows each section. The blanks inside k = 1
  // stay, and so does the trailing one after the commented header.
  EXPECT_EQ(doc->BuildText(),
            L"pre=1\r\n\r\n[Main]   ; note\r\nk = 1\r\n\r\n;[Old]  x \r\n;x=1\r\n\r\n[Empty]\r\n\r\n");
  // The mark in the name decides whether a header is written behind a semicolon, so renaming is
  // enough to comment it out.
  doc->RenameSection(1, std::wstring(1, CommentedSectionMark) + L"Main");
  EXPECT_TRUE(doc->BuildText().starts_with(L"pre=1\r\n\r\n;[Main]   ; note\r\n"));
}

TEST(XIniSave, EmptyPreambleWritesNoBlankLine) {
  EXPECT_EQ(Parse(L"[A]\r\nk=v\r\n")->BuildText(), L"[A]\r\nk=v\r\n\r\n");
  EXPECT_EQ(Parse(L"")->BuildText(), L"");
}

// Lines read from a file are held as views until a caller takes a section's
// live list. Every change must give the same document either way.
TEST(XIniSections, ViewsAndLiveListsChangeAlike) {
  const std::wstring text = L"p=1\r\n[A] t\r\nk=1\r\nk=2\r\nw\r\n[B]\r\nx=1\r\n;[C]\r\n;y=2\r\n";
  using Change = void (*)(TXIniDocument&);
  // Each change runs on a fresh pair, so results do not build on one another. DeleteLine is tried
  // with 0, the rest of the header, and with 2, a line in the middle.
  const Change changes[] = {
      [](TXIniDocument& d) { d.WriteValue(1, L"k", L"3"); },
      [](TXIniDocument& d) { d.WriteValue(1, L"new", L"4"); },
      [](TXIniDocument& d) { d.AppendValue(2, L"x", L"5"); },
      [](TXIniDocument& d) { d.RenameKey(1, L"w", L"v"); },
      [](TXIniDocument& d) { d.DeleteKey(1, L"k"); },
      [](TXIniDocument& d) { d.DeleteLine(1, 0); },
      [](TXIniDocument& d) { d.DeleteLine(1, 2); },
      [](TXIniDocument& d) { d.ClearSection(2); },
      [](TXIniDocument& d) { d.DeleteSection(1); },
      [](TXIniDocument& d) { d.WriteSectionValue(L"New", L"n", L"6"); },
      [](TXIniDocument& d) {
        TStringList lines{L"a", L"b"};
        d.Mode = WriteMode;
        d.SelectSection(L"B");
        d.ExchangeSectionLines(lines);
      },
  };
  for (size_t c = 0; c < std::size(changes); ++c) {
    auto views = Parse(text);
    auto lists = Parse(text);
    // Asking for each section's live list turns all of them into lists, while the other document
    // keeps its views.
    for (int32_t i = 0; i <= lists->LastSectionIndex(); ++i) lists->SectionLines(i);
    changes[c](*views);
    changes[c](*lists);
    // A section added after the change must not move the views of the others.
    views->AddSection(L"Later");
    lists->AddSection(L"Later");
    EXPECT_EQ(views->BuildText(), lists->BuildText()) << "change " << c;
    // Taking a list from a section held as views must give the very lines the views gave.
    for (int32_t i = 0; i <= views->LastSectionIndex(); ++i)
      EXPECT_EQ(LinesOf(*views, static_cast<size_t>(i)), *views->SectionLines(i)) << "change " << c;
  }
}

// Texts in an 8-bit encoding are split into lines before they are decoded;
// that must give the sections the decoded text gives.
TEST(XIniLoad, BytesSplitLikeTheirDecodedText) {
  // The first text has a lone CR inside a line, a doubled LF and an open last header. In the
  // third, E2 82 breaks off at the line's end and must not swallow the CR LF. In the last, 01, 02
  // and 1F are trimmed like blanks, but 7F is not.
  const std::string texts[] = {
      "p=1\r\n [A] \t\r\n  k = 1 \r\n\r\n;[B]  x \r\n;y\rz\n\n[C",
      "\xEF\xBB\xBF[\xC3\xA9]\r\nk=\xE2\x82\xAC \r\n",
      "[\xFF\x80]\xC3\r\n\xE2\x82\r\n;[\xF0\x9F]\n",  // invalid UTF-8, cut by line breaks
      "[A]\r\na=1\0[B]\r\nb=2"s,                           // a NUL is a character of its line
      "\x01\x1F [A]\x1F\r\n\x7F=1\x02\r\n",
  };
  for (const std::string& bytes : texts) {
    TXIniDocument fromBytes;
    fromBytes.AutoSave = false;
    ParseXIniBytes(fromBytes, bytes);
    size_t mark = 0;
    const TTextEncoding encoding = DetectTextEncoding(bytes, &mark);
    TXIniDocument fromText;
    fromText.AutoSave = false;
    // The decoder gets only the bytes after the mark, or the mark would become part of the first
    // line.
    ParseXIniText(fromText, DecodeText(std::string_view(bytes).substr(mark), encoding));
    EXPECT_EQ(fromBytes.Encoding, encoding);
    // The loop below uses the same indexes on both documents, so a different count has to stop the
    // test here.
    ASSERT_EQ(fromBytes.LastSectionIndex(), fromText.LastSectionIndex()) << bytes;
    for (int32_t i = 0; i <= fromText.LastSectionIndex(); ++i) {
      EXPECT_EQ(fromBytes.GetSectionName(i), fromText.GetSectionName(i)) << bytes;
      EXPECT_EQ(LinesOf(fromBytes, static_cast<size_t>(i)), LinesOf(fromText, static_cast<size_t>(i))) << bytes;
    }
  }
}

class XIniFileTest : public ::testing::Test {
 protected:
  // Writes the bytes, loads them, saves without a change and returns what the file then holds. A
  // failed load is recorded and ends the helper before the null document is used.
  std::string LoadAndSave(const std::string& bytes) {
    dir_.WriteBytes(L"f.ini", bytes);
    auto doc = LoadXIni(SystemFileSystem(), dir_.Path(L"f.ini"));
    EXPECT_TRUE(doc);
    if (!doc) return {};
    EXPECT_TRUE(doc->Save());
    return dir_.ReadBytes(L"f.ini");
  }
  TempDir dir_;
};

TEST_F(XIniFileTest, NormalisedFilesComeBackByteForByte) {
  // These texts already have the form a save produces: no indents, one empty line after each
  // section, and a single line break style. The empty file must not even gain a line break.
  const std::string normalised[] = {
      "p=1\r\n\r\n[A] ; c\r\nk=\xC3\xA9\r\n\r\n;[B]\r\n;x=1\r\n\r\n",
      "\xEF\xBB\xBF[A]\r\nk=\xE2\x82\xAC\xF0\x9F\x98\x80\r\n\r\n",
      "\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\xAC\x20\r\0\n\0\r\0\n\0"s,
      "\xFE\xFF\0[\0A\0]\0\r\0\n\0k\0=\x20\xAC\0\r\0\n\0\r\0\n"s,
      "[A]\nk=1\n\n[B]\n;c\n\n",  // LF files keep LF
      "caf\xE9=1\r\n\r\n",          // a BOM-less byte above 127
      "",
  };
  for (const std::string& bytes : normalised) EXPECT_EQ(LoadAndSave(bytes), bytes);
}

TEST_F(XIniFileTest, OtherFilesGetTheDocumentedNormalisation) {
  // UTF-32 input is saved as UTF-16LE with its mark. In the last case the tab and the two NULs are
  // below code 33 and are trimmed away, and a single blank then stands in front of FF FE.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"  a=1  \r\n\r\n\r\n[S]\r\n\r\n b \r\n", "a=1\r\n\r\n[S]\r\nb\r\n\r\n"},
      {"[S]\ra=1\rb=2", "[S]\r\na=1\r\nb=2\r\n\r\n"},           // CR alone: CR LF
      {"[S]\r\na=1\nb=2\n", "[S]\r\na=1\r\nb=2\r\n\r\n"},       // mixed: CR LF
      {"[S]\na=1\n\n\nb=2", "[S]\na=1\nb=2\n\n"},               // LF alone stays LF
      {"\xFF\xFE\0\0[\0\0\0S\0\0\0]\0\0\0\xAC\x20\0\0"s, "\xFF\xFE[\0S\0]\0\xAC\x20\r\0\n\0\r\0\n\0"s},
      {"\0\0\xFE\xFF\0\0\0[\0\0\0S\0\0\0]"s, "\xFF\xFE[\0S\0]\0\r\0\n\0\r\0\n\0"s},
      // A first line that would start like a mark once its blanks are gone
      // keeps one blank, so it is not read back as UTF-16 or UTF-8.
      {"\n\xFE\xFF=1\n", " \xFE\xFF=1\n\n"},
      {"\r\n \xEF\xBB\xBFk=1\r\n", " \xEF\xBB\xBFk=1\r\n\r\n"},
      {"\t\xFF\xFE\0\0"s, " \xFF\xFE\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadAndSave(c.in), c.out);
}

// A stray byte is an ordinary part of the file: a NUL is a character of its
// line, and a UTF-16 file's last odd byte stays after its text.
TEST_F(XIniFileTest, StrayBytesSurviveAChange) {
  // Writing a new value replaces the whole old one, its NUL and x included, while NULs in the
  // other section stay. The UTF-16 digits are spelled \x31 and \x32 because \0 followed by a digit
  // would be read as one octal escape.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"[A]\r\na=1\0x\r\n\r\n[Keep]\r\nk=1\r\n\r\n"s, "[A]\r\na=2\r\n\r\n[Keep]\r\nk=1\r\n\r\n"s},
      {"[A]\r\na=1\r\n\r\n[Keep]\r\nk=\0v\0w\r\n\r\n"s, "[A]\r\na=2\r\n\r\n[Keep]\r\nk=\0v\0w\r\n\r\n"s},
      {"\xFF\xFE[\0A\0]\0\r\0\n\0a\0=\0\x31\0\r\0\n\0\r\0\n\0!"s,
       "\xFF\xFE[\0A\0]\0\r\0\n\0a\0=\0\x32\0\r\0\n\0\r\0\n\0!"s},
  };
  for (const auto& c : cases) {
    dir_.WriteBytes(L"f.ini", c.in);
    auto doc = LoadXIni(SystemFileSystem(), dir_.Path(L"f.ini"));
    ASSERT_TRUE(doc);
    doc->WriteSectionValue(L"A", L"a", L"2");
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(dir_.ReadBytes(L"f.ini"), c.out);
  }
}

TEST_F(XIniFileTest, RealWorldFilesRoundTrip) {
  // A settings file with comments and a commented-out section.
  const std::string settings =
      "; Sample editor settings\r\n"
      "[General]\r\n"
      "Theme=Dark\r\n"
      "FontSize=11 ; points\r\n"
      "\r\n"
      ";[Experimental]\r\n"
      ";GpuRendering=1\r\n"
      "\r\n"
      "[Recent]\r\n"
      "File1=C:\\Users\\me\\notes.txt\r\n"
      "  File2 = \"D:\\Work\\plan.md\"\r\n";
  // The note after FontSize=11 is part of its line and is kept. File2 loses its indent but not the
  // blanks around its =, and the preamble and the last section get the empty line they lacked.
  EXPECT_EQ(LoadAndSave(settings),
            "; Sample editor settings\r\n\r\n[General]\r\nTheme=Dark\r\nFontSize=11 ; points\r\n\r\n"
            ";[Experimental]\r\n;GpuRendering=1\r\n\r\n[Recent]\r\nFile1=C:\\Users\\me\\notes.txt\r\n"
            "File2 = \"D:\\Work\\plan.md\"\r\n\r\n");

  // A UTF-16 file with a mark, as Windows tools write them.
  std::string utf16 = "\xFF\xFE";
  // A zero byte after each ASCII character makes it UTF-16LE.
  for (char c : std::string("[Player]\r\n\r\nVolume=80\r\n"))
    utf16 += std::string{c, '\0'};
  std::string expected16 = "\xFF\xFE";
  for (char c : std::string("[Player]\r\nVolume=80\r\n\r\n"))
    expected16 += std::string{c, '\0'};
  EXPECT_EQ(LoadAndSave(utf16), expected16);
}

// A save lays the new text over the bytes the document holds and moves its
// lines along: the file must get the bytes a copy would, and the document
// must still hold what it held, through another change and save.
TEST_F(XIniFileTest, SavingOverTheBytesReadGivesWhatACopyWould) {
  const std::string files[] = {
      "[A]\r\na=1\r\n[B]\r\nb=2\r\n",                                  // lines move towards the end
      "\r\n\r\n  [A]  \r\n\r\n   a=1   \r\n\r\n\r\n[B]\r\n\r\nb=2",      // and towards the start
      "p=1\n[A]\na=1\n;[B]\n;b=2\n",                                  // LF
      "\xEF\xBB\xBF[A]\r\na=\xE2\x82\xAC\r\n[B]\r\nb=\xFF\r\n",         // UTF-8 with its mark, an invalid byte
      "\r\n\xEF\xBB\xBFk=1\r\n[A]\r\na=1",                             // keeps a blank in front
      "no headers\r\na=1",
  };
  using Change = void (*)(TXIniDocument&);
  // Some changes lengthen the text and others shorten it, so lines move both ways. Adding to the
  // list from SectionLines leaves one section as a list among views. The last file has only its
  // preamble, so changes aimed at section 1 find none there.
  const Change changes[] = {
      [](TXIniDocument&) {},
      [](TXIniDocument& d) { d.WriteValue(1, L"a", L"a much longer value than before"); },
      [](TXIniDocument& d) { d.WriteValue(0, L"p", L"2"); },
      [](TXIniDocument& d) { d.DeleteSection(1); },
      [](TXIniDocument& d) { d.WriteSectionValue(L"New", L"n", L"\u00E9"); },
      [](TXIniDocument& d) { d.RenameSection(1, CommentedSectionMark + d.GetSectionName(1)); },
      [](TXIniDocument& d) { d.DeleteLine(1, 1); },
      [](TXIniDocument& d) { d.SectionLines(d.LastSectionIndex())->emplace_back(L"listed=1"); },
      [](TXIniDocument& d) { d.InsertSection(1, L"First", {L"", L"f=1"}); },
      [](TXIniDocument& d) { d.ClearSection(1); },
  };
  for (const std::string& file : files) {
    for (size_t c = 0; c < std::size(changes); ++c) {
      dir_.WriteBytes(L"f.ini", file);
      // Opened with AutoSave off, so the explicit saves below are the only writes.
      auto doc = OpenXIni(SystemFileSystem(), dir_.Path(L"f.ini"), true, false);
      ASSERT_TRUE(doc);
      changes[c](*doc);
      // The second round saves lines that the first save has moved; one still read from its old
      // position would show up there.
      for (int round = 0; round < 2; ++round) {
        // Both texts are taken before the save, which overwrites the bytes the lines are read
        // from.
        const std::string copy = doc->EncodedText();
        const std::wstring text = doc->BuildText();
        ASSERT_TRUE(doc->Save());
        EXPECT_EQ(dir_.ReadBytes(L"f.ini"), copy) << file << ", change " << c << ", round " << round;
        EXPECT_EQ(doc->BuildText(), text) << file << ", change " << c << ", round " << round;
        // Gives the next round something to change, in the last section, which exists even in a
        // file without headers.
        doc->WriteValue(doc->LastSectionIndex(), L"later", L"1");
      }
    }
  }
}

TEST_F(XIniFileTest, MissingFileGivesEmptyDocumentAndNewFileOnSave) {
  // A missing file is no error: the document is empty but usable, and nothing is created on disk
  // until the first write.
  auto doc = LoadXIni(SystemFileSystem(), dir_.Path(L"new.ini"));
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->FileExisted);
  EXPECT_EQ(doc->Encoding, teAnsi);
  EXPECT_EQ(doc->LastSectionIndex(), 0);
  EXPECT_FALSE(dir_.Exists(L"new.ini"));
  doc->WriteSectionValue(L"S", L"k", L"v");  // AutoSave writes at once
  // A new file has no line break style to keep, so the expected one comes from the constant.
  const std::string eol = kNewFileLineBreak == LineBreak::kLf ? "\n" : "\r\n";
  EXPECT_EQ(dir_.ReadBytes(L"new.ini"), "[S]" + eol + "k=v" + eol + eol);
  EXPECT_FALSE(doc->Modified);
}

TEST_F(XIniFileTest, FolderCountsAsMissing) {
  dir_.MakeFolder(L"folder.ini");
  auto doc = LoadXIni(SystemFileSystem(), dir_.Path(L"folder.ini"));
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->FileExisted);
}

TEST_F(XIniFileTest, AutoSaveOnReleaseAndNotWithout) {
  dir_.WriteBytes(L"a.ini", "[S]\r\nk=1\r\n\r\n");
  {
    // The document is released at the end of the block, and with AutoSave off its changed value is
    // lost.
    auto doc = OpenXIni(SystemFileSystem(), dir_.Path(L"a.ini"), true, false);
    doc->WriteValue(1, L"k", L"2");
  }
  EXPECT_EQ(dir_.ReadBytes(L"a.ini"), "[S]\r\nk=1\r\n\r\n");
  {
    auto doc = OpenXIni(SystemFileSystem(), dir_.Path(L"a.ini"), true, false);
    doc->WriteValue(1, L"k", L"3");
    // Set only after the change, so it is the release that saves the value.
    doc->AutoSave = true;
  }
  EXPECT_EQ(dir_.ReadBytes(L"a.ini"), "[S]\r\nk=3\r\n\r\n");
}

TEST_F(XIniFileTest, DeleteOfAbsentKeyStillRewrites) {
  // The extra empty lines act as a witness: they vanish only if the file was really rewritten,
  // although the delete removed nothing.
  dir_.WriteBytes(L"a.ini", "[S]\r\n\r\n\r\nk=1");
  auto doc = LoadXIni(SystemFileSystem(), dir_.Path(L"a.ini"));
  doc->DeleteKey(1, L"absent");
  EXPECT_EQ(dir_.ReadBytes(L"a.ini"), "[S]\r\nk=1\r\n\r\n");
}

TEST_F(XIniFileTest, UnreadableFileGivesNoDocument) {
  test::UnreadableFile locked(dir_.Path(L"locked.ini"));
  // Unlike a missing file, one that exists but cannot be read gives null. An empty document in its
  // place could be saved over the contents.
  EXPECT_EQ(LoadXIni(SystemFileSystem(), dir_.Path(L"locked.ini")), nullptr);
  EXPECT_EQ(OpenXIni(SystemFileSystem(), dir_.Path(L"locked.ini"), false, true), nullptr);
  EXPECT_TRUE(locked.Untouched());
}


// Files of every shape: with the layout kept, a save of what was loaded
// writes nothing, and one changed key changes that one line alone.
const std::string kLayoutCorpus[] = {
    "\r\n  pre = 1 \r\n\r\n[Main]   ; note  \r\n\r\n\tk = 1  \r\n;[Old]  x \r\n;x=1\r\n[Empty]\r\n\r\n",
    "[core]\n\tk = true\n[remote \"origin\"]\n\turl = x\n",
    "[A]\rk=1\r\n\n[B\nk = 2",
    "\xEF\xBB\xBF[S]\r\n  k=\xC3\xA4\r\n; \xC3\xB6\r\n",
    std::string("\xFE\xFF\0[\0S\0]\0\r\0\n\0 \0k\0=\0""1\0\n", 22),
    "k=1",
};

// The lines of `bytes` split at each LF byte (so also in UTF-16) that differ
// from those of `other`; -1 when their numbers differ.
int DifferingLines(const std::string& bytes, const std::string& other) {
  // The list starts with one empty line, so a text with two LFs gives three entries. CRs stay in
  // their entries, so a changed line break counts as a difference.
  const auto split = [](const std::string& text) {
    std::vector<std::string> lines{std::string()};
    for (const char c : text) {
      if (c == '\n')
        lines.emplace_back();
      else
        lines.back().push_back(c);
    }
    return lines;
  };
  const auto a = split(bytes), b = split(other);
  // An added or removed line would shift those after it and make a comparison by position
  // meaningless.
  if (a.size() != b.size()) return -1;
  int differing = 0;
  for (size_t j = 0; j < a.size(); ++j) differing += a[j] != b[j] ? 1 : 0;
  return differing;
}

TEST(XIniKeepLayout, UnchangedFileIsNotWrittenAndOneKeyChangesOneLine) {
  TempDir dir;
  test::FaultyFileSystem files(SystemFileSystem());
  for (const std::string& before : kLayoutCorpus) {
    SCOPED_TRACE(before);
    // The counter belongs to the file system object shared by all the files, so it starts afresh
    // for each.
    files.writeAttempts = 0;
    dir.WriteBytes(L"f.ini", before);
    auto doc = OpenXIni(files, dir.Path(L"f.ini"), false, false);
    // Without KeepLayout a save normalises the text and writes it even when nothing was changed.
    doc->KeepLayout = true;
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(files.writeAttempts, 0);
    // Looks from the last section back for one with a key k; in the first file this goes from
    // section 3 to Main, section 1. FindKey gives a line of at least 1 when it finds the key.
    // Section 0 ends the walk, which serves the file that is just k=1.
    int32_t i = doc->LastSectionIndex();
    while (i > 0 && doc->FindKey(i, L"k") < 1) --i;
    doc->WriteValue(i, L"k", L"changed");
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(files.writeAttempts, 1);
    // The comparison is with the bytes first written, so the indents, blanks and line breaks of
    // the other lines must be intact.
    EXPECT_EQ(DifferingLines(dir.ReadBytes(L"f.ini"), before), 1);
    // Stores the value that is already there, so Save has to notice that the text equals what the
    // file holds.
    doc->WriteValue(i, L"k", L"changed");
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(files.writeAttempts, 1) << "a second save of the same text writes nothing";
  }
}

}  // namespace
}  // namespace zv
