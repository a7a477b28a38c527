/*
 * Checks how a preset's preview is chosen and how much of a rich text preview is shown.
 * PreviewKindOfPath judges by the extension alone, and ChoosePreview adds the condition that the
 * path is an existing file. PreviewRtfToShow works on text that is already loaded, with one limit
 * for the whole and another for a single paragraph.
 */
#include <gtest/gtest.h>

#include <string>

#include "windowrules/PreviewChoice.h"
#include "support/TempDir.h"

namespace zv {
namespace {

TEST(PreviewChoiceTest, KindByExtensionInAnyLetterCase) {
  struct Case {
    const wchar_t* path;
    PreviewKind kind;
  };
  // Only what follows the last dot counts, and it must match as a whole: "x.png.gif" is a gif, and
  // "a.pngx" is not a png.
  const Case cases[] = {
      {L"a.rtf", PreviewKind::kRichText},       {L"a.RTFZV", PreviewKind::kRichText},
      {L"a.Rtf", PreviewKind::kRichText},       {L"a.png", PreviewKind::kPicture},
      {L"a.Png", PreviewKind::kPicture},        {L"a.BMP", PreviewKind::kPicture},
      {L"a.jpg", PreviewKind::kPicture},        {L"a.JpEg", PreviewKind::kPicture},
      {L"x.png.gif", PreviewKind::kNone},       {L"a.txt", PreviewKind::kNone},
      {L"a.gif", PreviewKind::kNone},           {L"a", PreviewKind::kNone},
      {L"a.", PreviewKind::kNone},              {L"a.pngx", PreviewKind::kNone},
      {L"my.png\\picture", PreviewKind::kNone},  // the last dot is in a folder name
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewKindOfPath(c.path), c.kind) << c.path;
}

TEST(PreviewChoiceTest, OnlyAnExistingFileIsShown) {
  test::TempDir dir;
  dir.WriteText(L"Shot.PNG", L"x");
  // A folder with a picture's extension passes the test by name, so only a look at the disk can
  // reject it.
  dir.MakeFolder(L"Folder.png");
  struct Case {
    std::wstring preview;
    PreviewKind kind;
  };
  const Case cases[] = {
      {dir.Path(L"Shot.PNG"), PreviewKind::kPicture},
      {dir.Path(L"Missing.png"), PreviewKind::kNone},
      {dir.Path(L"Folder.png"), PreviewKind::kNone},
      {L"", PreviewKind::kNone},
  };
  for (const Case& c : cases) {
    TPresetInfo preset;
    preset.Configuration.Preview = c.preview;
    const PreviewChoice choice = ChoosePreview(preset);
    EXPECT_EQ(choice.kind, c.kind) << c.preview;
    // Whenever there is nothing to show the path is empty too, so a caller cannot pick up a
    // rejected one.
    EXPECT_EQ(choice.path, c.kind == PreviewKind::kNone ? L"" : c.preview);
  }
}

TEST(PreviewChoiceTest, AnExpandedTemplateIsCutToTheLimit) {
  const std::wstring small = L"{\\rtf1 small}";
  EXPECT_EQ(PreviewRtfToShow(small), small);
  std::wstring large = L"{\\rtf1 ";
  while (large.size() < 1200 * 1024) large += std::wstring(1000, L'x') + L"\\par ";
  // The whole is cut at a plain character count, without dots or a closing brace. Its paragraphs
  // of 1000 characters stay below the paragraph limit, so only the total limit is at work.
  EXPECT_EQ(PreviewRtfToShow(large), large.substr(0, kPreviewRtfLimit));
}

TEST(PreviewChoiceTest, AnExpandedTemplateShowsTheStartOfALongParagraph) {
  // A hundred characters too many: they give way to three dots, while the RTF header does not
  // count and the next paragraph stays.
  const std::wstring paragraph(kPreviewRtfParagraphLimit + 100, L'x');
  EXPECT_EQ(PreviewRtfToShow(L"{\\rtf1 " + paragraph + L"\\par b}"),
            L"{\\rtf1 " + paragraph.substr(0, kPreviewRtfParagraphLimit) + L"...\\par b}");
}

}  // namespace
}  // namespace zv
