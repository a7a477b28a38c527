// The preview pane in a real window: which box shows, and what it holds.

#include <gtest/gtest.h>
#include <windows.h>
#include <wincodec.h>

#include <memory>
#include <string>

#include "support/AppFixture.h"
#include "ui/PictureFiles.h"
#include "ui/PreviewPane.h"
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
  EXPECT_EQ(pane_.RichTextBox().PlainText().substr(0, 21), L"Background #1E1E1E");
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

}  // namespace
}  // namespace zv
