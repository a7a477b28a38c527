/*
 * Checks the text of a preview: a template is scanned for macros, which are replaced by values of
 * the preset, either as they stand or converted to an RTF or HTML colour. The first tests expand
 * strings against a document held in memory, the fixture's tests go through template and preset
 * files on disk, and the last one runs the example category from loading to finished RTF. A macro
 * that cannot be resolved turns into empty text and the rest of the template survives.
 */
#include <gtest/gtest.h>

#include "config/Catalogue.h"
#include "config/ConfigTestSupport.h"
#include "config/MainConfiguration.h"
#include "foundation/PathUtils.h"
#include "platform/Text.h"
#include "preview/PreviewGenerator.h"
#include "support/TempDir.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

// The preset document [S] K=<value>, matched without letter case.
std::unique_ptr<TXIniDocument> PresetWith(const std::wstring& value) {
  auto doc = std::make_unique<TXIniDocument>();
  doc->AutoSave = false;
  doc->CaseSensitive = false;
  // The value goes in unescaped, so a line break in it would start another line of the document.
  ParseXIniText(*doc, L"[S]\r\nK=" + value + L"\r\n");
  return doc;
}

// A macro runs from "&[" to the next semicolon: section, key and, after "=", an optional
// conversion made of a colour specification and an output format. For IRGB|HTML the value 33023,
// or 0x80FF, has red FF and green 80 and gives #FF8000. An unreadable value, an unknown format or
// a wrong number of parts gives empty text, but the value Rgb(...) under "@" gives black, because
// capitals choose no notation and that counts as success.
TEST(ExpandTemplateText, Macros) {
  struct Case {
    std::wstring text, value, expected;
  } cases[] = {
      {L"&[S]K;", L"abc", L"abc"},
      {L"&[s]k;", L"abc", L"abc"},  // without letter case
      {L"&[S]Missing;", L"abc", L""},
      {L"&[S];", L"abc", L""},
      {L"&[S]K=;", L"abc", L"abc"},
      {L"&[S]K&x;", L"abc", L""},  // "&" belongs to the body
      {L"&[S]K=C:#HRGB|RTF;", L"#ff8000", L"\\red255\\green128\\blue0;"},
      {L"&[S]K=C:#HRGB|RTF;", L"#f80", L"\\red255\\green136\\blue0;"},
      {L"&[S]K=C:#HRGB|RTF;", L"ff8000", L""},
      {L"&[S]K=C:HRGB|HTML;", L"ff8000", L"#FF8000"},
      {L"&[S]K=C:$HBGR|HTML;", L"$0080FF", L"#FF8000"},
      {L"&[S]K=C:IRGB|HTML;", L"33023", L"#FF8000"},
      {L"&[S]K=C:IBGR|HTML;", L"33023", L"#0080FF"},
      {L"&[S]K=C:rgb|HTML;", L"rgb(255, 50%, 0)", L"#FF8000"},
      {L"&[S]K=C:hsl|HTML;", L"hsl(0, 100%, 50%)", L"#FF0000"},
      {L"&[S]K=C:hsl|HTML;", L"hsl(120, 100%, 25%)", L"#008000"},
      {L"&[S]K=C:hsl|HTML;", L"hsl(30, 150, 50)", L""},
      {L"&[S]K=C:@|HTML;", L"hsl(30, 100%, 50%)", L"#FF8000"},
      {L"&[S]K=C:@|HTML;", L"Rgb(255, 0, 0)", L"#000000"},
      {L"&[S]K=C:#HARGB|HTML;", L"#80FF8000", L"#FF8000"},  // alpha never reaches the output
      {L"&[S]K=C:HRGB|rtf;", L"ff8000", L""},
      {L"&[S]K=X:HRGB|RTF;", L"ff8000", L""},
      {L"&[S]K=Colour:HRGB|HTML;", L"ff8000", L"#FF8000"},
      {L"&[S]K=C:;", L"ff8000", L""},
      {L"&[S]K=C:HRGB;", L"ff8000", L""},
      {L"&[S]K=C:HRGB|HTML|x;", L"ff8000", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandTemplateText(c.text, *PresetWith(c.value)), c.expected) << c.text;
}

// Text that opens no macro must come through unchanged. A doubled "&" keeps the macro behind it
// from expanding, and an "&" or "&[" at the very end is plain text.
TEST(ExpandTemplateText, Scanner) {
  struct Case {
    std::wstring text, expected;
  } cases[] = {
      {L"a & b", L"a & b"},
      {L"&&[S]K;", L"&&[S]K;"},
      {L"x&[S]K;y&[S]K;z", L"xvyvz"},
      {L"{\\rtf1 before &[S]K", L"{\\rtf1 before &[S]K"},  // unterminated: kept once
      {L"&[S]K;&", L"v&"},
      {L"&[S]K;&[", L"v&["},
      {L"&", L"&"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandTemplateText(c.text, *PresetWith(L"v")), c.expected) << c.text;
}

// Each test gets a fresh folder and a preset of which just the path is set. The preset's values
// are read from the file at that path, so a test can redirect the path to try a bad preset.
class ExpandPreviewTemplateTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::shared_ptr<TPresetInfo> preset = std::make_shared<TPresetInfo>();

  void SetUp() override {
    preset->FilePath = dir.Path(L"scheme.zv");
    // UTF-16LE with its mark, as some editors save presets.
    dir.WriteBytes(L"scheme.zv", EncodeText(L"[Colors]\r\nBackground=#002B36\r\nName=Тёмная\r\n", teUtf16LE));
  }
};

// The template itself is pure ASCII, so the ANSI encoding can hold it too. The Cyrillic name comes
// from the UTF-16 preset, which shows that the two files are decoded independently. #002B36
// becomes 0, 43, 54.
TEST_F(ExpandPreviewTemplateTest, EveryEncodingOfTheTemplate) {
  const std::wstring text = L"{\\colortbl;&[colors]background=C:#HRGB|RTF;} &[Colors]Name;";
  const std::wstring expected = L"{\\colortbl;\\red0\\green43\\blue54;} Тёмная";
  for (TTextEncoding encoding : {teUtf8, teUtf16LE, teUtf16BE, teUtf32LE, teUtf32BE, teAnsi}) {
    dir.WriteBytes(L"t.rtf", EncodeText(text, encoding));
    EXPECT_EQ(ExpandPreviewTemplate(SystemFileSystem(), dir.Path(L"t.rtf"), *preset), expected) << int(encoding);
  }
}

// Without a template there is nothing to show. Without a preset the template's own text stays and
// its macros become empty.
TEST_F(ExpandPreviewTemplateTest, MissingFiles) {
  EXPECT_EQ(ExpandPreviewTemplate(SystemFileSystem(), dir.Path(L"none.rtf"), *preset), L"");
  dir.WriteText(L"t.rtf", L"a&[Colors]Background;b");
  preset->FilePath = dir.Path(L"missing.zv");
  EXPECT_EQ(ExpandPreviewTemplate(SystemFileSystem(), dir.Path(L"t.rtf"), *preset), L"ab");
}

// Files that exist but cannot be read must give the same results as missing ones.
TEST_F(ExpandPreviewTemplateTest, UnreadableFiles) {
  test::UnreadableFile locked(dir.Path(L"locked.rtf"), "&[Colors]Background;");
  EXPECT_EQ(ExpandPreviewTemplate(SystemFileSystem(), dir.Path(L"locked.rtf"), *preset), L"");
  dir.WriteText(L"t.rtf", L"a&[Colors]Background;b");
  test::UnreadableFile lockedPreset(dir.Path(L"locked.zv"), "[Colors]\r\nBackground=#000000\r\n");
  preset->FilePath = dir.Path(L"locked.zv");
  EXPECT_EQ(ExpandPreviewTemplate(SystemFileSystem(), dir.Path(L"t.rtf"), *preset), L"ab");
}

// Checks that nothing is lost or doubled over many macros: an expanded line has 24 characters, so
// the result must have 480000. The lone "&" on each line must not start a macro.
TEST_F(ExpandPreviewTemplateTest, LargeTemplate) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "{\\cf1 line &[Colors]Background=C:#HRGB|HTML; &x}\r\n";
  dir.WriteBytes(L"big.rtf", text);
  const std::wstring result = ExpandPreviewTemplate(SystemFileSystem(), dir.Path(L"big.rtf"), *preset);
  const std::wstring line = L"{\\cf1 line #002B36 &x}\r\n";
  ASSERT_EQ(result.size(), line.size() * 20000);
  EXPECT_EQ(result.substr(0, line.size()), line);
}

// The demo category: its presets, their target file and the colour table its
// template builds from each of them.
TEST(ShippedColourSchemes, CategoryPresetsAndPreview) {
  const std::wstring examples = test::ExamplesFolder();
  if (examples.empty()) GTEST_SKIP() << "examples not found beside the sources";
  // The host keeps a pointer to this environment, so it has to outlive the loading below.
  MapEnvironment env;
  const HostContext host{examples, examples, &env};
  auto main = NewEmptyMainSettings(host);
  // Folder paths end in a separator because names are simply appended to them.
  main->Configuration.PresetsDirectory = examples + L"Presets" + kSep;
  const std::wstring folder = main->Configuration.PresetsDirectory + L"Colour Schemes" + kSep;
  const auto category = LoadCategory(host, folder, main);
  EXPECT_EQ(category->Configuration.Name, L"Colour Schemes");
  EXPECT_EQ(category->Configuration.DefaultFile, examples + L"Sandbox\\Editor\\editor.ini");
  EXPECT_EQ(category->Configuration.PreviewTemplate, folder + L"Scheme.rtf");

  std::vector<std::wstring> names;
  for (const auto& preset : ListPresetFiles(host, category)) {
    names.push_back(preset->Configuration.Name);
    // The presets must carry the target file and the preview template of their category.
    EXPECT_EQ(preset->Configuration.DefaultFile, category->Configuration.DefaultFile);
    EXPECT_EQ(preset->Configuration.Preview, category->Configuration.PreviewTemplate);
  }
  // Vectors compare in order, so the listing must be sorted by name as well as complete.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"High Contrast", L"Paper Light", L"Solarized Dark"}));

  const auto solarized = LoadPreset(host, folder + L"Solarized Dark.zv", category);
  const std::wstring rtf = ExpandPreviewTemplate(SystemFileSystem(), solarized->Configuration.Preview, *solarized);
  // The semicolon right after \colortbl closes RTF's default colour, so the preset's colours are
  // numbered from 1. The first of them is #002B36.
  EXPECT_NE(rtf.find(L"{\\colortbl;\\red0\\green43\\blue54;\\red131\\green148\\blue150;\\red133\\green153\\blue0;"
                     L"\\red42\\green161\\blue152;\\red88\\green110\\blue117;\\red7\\green54\\blue66;}"),
            std::wstring::npos)
      << rtf;
  EXPECT_NE(rtf.find(L"\\b Solarized Dark\\b0"), std::wstring::npos);
  EXPECT_EQ(rtf.find(L"&["), std::wstring::npos) << "every macro expanded";
}

}  // namespace
}  // namespace zv
