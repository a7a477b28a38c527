/*
 * Turns the selected preset into one of two boxes that both fill the pane. ChoosePreview picks a
 * kind and a path, and the matching branch loads its box before it switches visibility and lays
 * the children out again, so the new content is in place when its box appears. When there is
 * nothing to preview, both boxes are hidden and keep what they last held.
 */
#include "ui/PreviewPane.h"

#include "platform/FileSystem.h"
#include "preview/PreviewGenerator.h"
#include "windowrules/PreviewChoice.h"
#include "ui/PictureDecoder.h"

namespace zv {

bool PreviewPane::Create(const ui::PanelArgs& args) {
  if (!Panel::Create(args)) return false;
  auto text = ui::DockedIn<ui::RichTextArgs>(*this, ui::Dock::kFill);
  text.visible = false;
  auto image = ui::DockedIn<ui::ImageBoxArgs>(*this, ui::Dock::kFill);
  image.visible = false;
  return richText_.Create(text) && imageBox_.Create(image);
}

void PreviewPane::ShowPreview(const TPresetInfo* preset) {
  // The rich text branch dereferences the preset, so a default PreviewChoice must have another
  // kind.
  const PreviewChoice choice = preset ? ChoosePreview(*preset) : PreviewChoice{};
  switch (choice.kind) {
    case PreviewKind::kRichText:
      ShowRichText(choice.path, *preset);
      break;
    case PreviewKind::kPicture:
      ShowPicture(choice.path);
      break;
    case PreviewKind::kNone:
      HidePreview();
      break;
  }
}

void PreviewPane::HidePreview() {
  richText_.SetVisible(false);
  imageBox_.SetVisible(false);
}

void PreviewPane::ShowRichText(const std::wstring& templatePath, const TPresetInfo& preset) {
  richText_.LoadRtf(PreviewRtfToShow(ExpandPreviewTemplate(SystemFileSystem(), templatePath, preset)));
  imageBox_.SetVisible(false);
  richText_.SetVisible(true);
  LayoutChildren();
}

// A picture that cannot be decoded shows an empty box rather than the
// previous preset's picture.
void PreviewPane::ShowPicture(const std::wstring& path) {
  DecodedPicture picture = DecodePictureFile(path);
  imageBox_.SetBitmap(std::move(picture.bitmap), picture.size);
  richText_.SetVisible(false);
  imageBox_.SetVisible(true);
  LayoutChildren();
}

}  // namespace zv
