// The preview pane in a real window: which box shows, and what it holds.

#include <gtest/gtest.h>
#include <windows.h>
#include <wincodec.h>

#include <memory>
#include <string>

#include <richedit.h>

#include "platform/Text.h"
#include "windowrules/PreviewChoice.h"
#include "support/AppFixture.h"
#include "ui/PictureFiles.h"
#include "ui/PreviewPane.h"
#include "ui/Screenshot.h"
#include "ui/win/Window.h"

namespace zv {
namespace {

class PreviewPaneTest : public test::AppFixture {
 protected:
  PreviewPaneTest() {
    ui::WindowArgs args;
    args.title = L"Preview";
    window_.Create(args);
    ui::PanelArgs pane;
    pane.parent = &window_;
    pane.dock = ui::Dock::kFill;
    pane_.Create(pane);
    window_.LayoutChildren();
    ShowWindow(window_.hwnd(), SW_SHOW);
  }

  // A preset whose resolved Preview path is `preview` (relative to the test folder).
  std::shared_ptr<TPresetInfo> PresetWithPreview(const std::wstring& preview) {
    auto preset = MakePreset(L"Cat\\Scheme.zv", L"[Colors]\r\nBackground=#1E1E1E\r\n");
    preset->Configuration.Preview = dir_.Path(preview);
    return preset;
  }

  // Shows the template `rtf` (as Cat\Big.rtfzv) expanded with `background`
  // as the preset's [Colors] Background, and gives the box's text.
  std::wstring ShowTemplate(const std::wstring& rtf, const std::wstring& background) {
    dir_.WriteText(L"Cat\\Big.rtfzv", rtf);
    auto preset = MakePreset(L"Cat\\Big.zv", L"[Colors]\r\nBackground=" + background + L"\r\n");
    preset->Configuration.Preview = dir_.Path(L"Cat\\Big.rtfzv");
    pane_.ShowPreview(preset.get());
    EXPECT_TRUE(RichTextShown());
    return pane_.RichTextBox().PlainText();
  }

  bool RichTextShown() const { return pane_.RichTextBox().IsVisible(); }
  bool PictureShown() const { return pane_.PictureBox().IsVisible(); }

  ui::Window window_;
  PreviewPane pane_;
};

TEST_F(PreviewPaneTest, RtfTemplateIsExpandedIntoTheRichTextBox) {
  dir_.WriteText(L"Cat\\Scheme.RtfZv", L"{\\rtf1\\ansi Background &[Colors]Background;\\par}");
  pane_.ShowPreview(PresetWithPreview(L"Cat\\Scheme.RtfZv").get());
  EXPECT_TRUE(RichTextShown());
  EXPECT_FALSE(PictureShown());
  EXPECT_EQ(pane_.RichTextBox().PlainText(), L"Background #1E1E1E");

  // Another preset sharing the template gets its own values.
  auto other = MakePreset(L"Cat\\Light.zv", L"[Colors]\r\nBackground=#FDF6E3\r\n");
  other->Configuration.Preview = dir_.Path(L"Cat\\Scheme.RtfZv");
  pane_.ShowPreview(other.get());
  EXPECT_EQ(pane_.RichTextBox().PlainText(), L"Background #FDF6E3");
}

TEST_F(PreviewPaneTest, PicturesOfEveryFormatAndLetterCaseShowAtTheirSize) {
  struct Case {
    const wchar_t* name;
    GUID container;
  };
  const Case cases[] = {
      {L"a.png", GUID_ContainerFormatPng},   {L"b.Png", GUID_ContainerFormatPng},
      {L"c.BMP", GUID_ContainerFormatBmp},   {L"d.jpg", GUID_ContainerFormatJpeg},
      {L"e.JPEG", GUID_ContainerFormatJpeg}, {L"f.JpEg", GUID_ContainerFormatJpeg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
    ASSERT_TRUE(test::WritePicture(dir_.Path(c.name), c.container));
    pane_.HidePreview();
    pane_.ShowPreview(PresetWithPreview(c.name).get());
    EXPECT_TRUE(PictureShown());
    EXPECT_FALSE(RichTextShown());
    ASSERT_NE(pane_.PictureBox().Bitmap(), nullptr);
    BITMAP bitmap{};
    GetObjectW(pane_.PictureBox().Bitmap(), sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, LONG{test::kPictureWidth});
    EXPECT_EQ(bitmap.bmHeight, LONG{test::kPictureHeight});
  }
}

// Whatever showed before, these hide both boxes.
TEST_F(PreviewPaneTest, NothingToShowHidesBothBoxes) {
  ASSERT_TRUE(test::WritePicture(dir_.Path(L"shown.png"), GUID_ContainerFormatPng));
  dir_.WriteText(L"shown.rtf", L"{\\rtf1\\ansi text}");
  dir_.WriteText(L"notes.txt", L"text");
  // A valid one-pixel GIF: a format the system decodes, but no preview format.
  dir_.WriteBytes(L"picture.gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                             ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                             35));
  dir_.MakeFolder(L"folder.png");
  for (const wchar_t* before : {L"shown.png", L"shown.rtf"}) {
    for (const wchar_t* preview : {L"notes.txt", L"picture.gif", L"missing.png", L"folder.png", L""}) {
      SCOPED_TRACE(testing::Message() << std::string(preview, preview + wcslen(preview)));
      pane_.ShowPreview(PresetWithPreview(before).get());
      ASSERT_TRUE(RichTextShown() || PictureShown());
      auto preset = PresetWithPreview(preview);
      if (*preview == 0) preset->Configuration.Preview.clear();
      pane_.ShowPreview(preset.get());
      EXPECT_FALSE(RichTextShown());
      EXPECT_FALSE(PictureShown());
    }
  }
  pane_.ShowPreview(PresetWithPreview(L"shown.png").get());
  pane_.ShowPreview(nullptr);
  EXPECT_FALSE(PictureShown());
}

// A picture that cannot be decoded leaves an empty box, not the last picture.
TEST_F(PreviewPaneTest, AnUndecodablePictureEmptiesTheBox) {
  ASSERT_TRUE(test::WritePicture(dir_.Path(L"good.png"), GUID_ContainerFormatPng));
  dir_.WriteText(L"bad.png", L"not a picture");
  pane_.ShowPreview(PresetWithPreview(L"good.png").get());
  ASSERT_NE(pane_.PictureBox().Bitmap(), nullptr);
  pane_.ShowPreview(PresetWithPreview(L"bad.png").get());
  EXPECT_TRUE(PictureShown());
  EXPECT_EQ(pane_.PictureBox().Bitmap(), nullptr);
}

// A picture of more pixels than a preview takes is refused before it is
// decoded: the box shows empty.
TEST_F(PreviewPaneTest, APictureOverThePixelLimitLeavesTheBoxEmpty) {
  ASSERT_TRUE(test::WritePicture(dir_.Path(L"good.png"), GUID_ContainerFormatPng));
  ASSERT_TRUE(test::WriteBlackPng(dir_.Path(L"huge.png"), 8192, 8193));
  pane_.ShowPreview(PresetWithPreview(L"good.png").get());
  ASSERT_NE(pane_.PictureBox().Bitmap(), nullptr);
  pane_.ShowPreview(PresetWithPreview(L"huge.png").get());
  EXPECT_TRUE(PictureShown());
  EXPECT_EQ(pane_.PictureBox().Bitmap(), nullptr);
  test::SaveScreenshot(L"picture-over-the-limit");
}

// A template that expands to megabytes gets its start into the box, and
// the box keeps nothing to undo, so the next preview loads at once.
TEST_F(PreviewPaneTest, ALargeRtfPreviewIsCutAndTheNextOneLoads) {
  std::wstring words;
  for (int i = 0; i < 24000; ++i) words += L"word word word word word word word word word word\\par ";
  const std::wstring shown = ShowTemplate(L"{\\rtf1\\ansi &[Colors]Background;\\par}", words);
  EXPECT_LE(shown.size(), kPreviewRtfLimit);
  EXPECT_EQ(shown.substr(0, 10), L"word word ");
  EXPECT_EQ(SendMessageW(pane_.RichTextBox().hwnd(), EM_CANUNDO, 0, 0), 0);
  test::SaveScreenshot(L"large-rtf-preview");

  dir_.WriteText(L"Cat\\Small.rtf", L"{\\rtf1\\ansi small}");
  pane_.ShowPreview(PresetWithPreview(L"Cat\\Small.rtf").get());
  EXPECT_EQ(pane_.RichTextBox().PlainText(), L"small");
  EXPECT_EQ(SendMessageW(pane_.RichTextBox().hwnd(), EM_CANUNDO, 0, 0), 0);
}

// One long paragraph, which the box would lay out for seconds, shows its
// start and "...", and the paragraphs after it stay.
TEST_F(PreviewPaneTest, ALongParagraphOfAnRtfPreviewShowsItsStart) {
  std::wstring words;
  for (int i = 0; i < 12000; ++i) words += L"word ";
  const std::wstring shown = ShowTemplate(L"{\\rtf1\\ansi &[Colors]Background;\\par end}", words);
  const std::wstring first = shown.substr(0, shown.find_first_of(L"\r\n"));
  EXPECT_EQ(first, words.substr(0, kPreviewRtfParagraphLimit) + L"...");
  EXPECT_TRUE(shown.ends_with(L"end")) << WideToUtf8(shown.substr(shown.size() - 20));
  test::SaveScreenshot(L"long-rtf-paragraph");
}

}  // namespace
}  // namespace zv
