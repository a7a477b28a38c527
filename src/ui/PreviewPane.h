#pragma once
// The preview of the selected preset below its author and description: an
// RTF template expanded with the preset's values, or a picture, or nothing.

#include "config/ZvTypeDefs.h"
#include "ui/win/ImageBox.h"
#include "ui/win/Panel.h"
#include "ui/win/RichText.h"

namespace zv {

class PreviewPane : public ui::Panel {
 public:
  // Both boxes start hidden.
  bool Create(const ui::PanelArgs& args);

  // Shows the preset's preview (null: hides both boxes). The caller calls
  // it only while the page holding the pane is showing, with the preset
  // already made the current one.
  void ShowPreview(const TPresetInfo* preset);
  void HidePreview();

  const ui::RichText& RichTextBox() const { return richText_; }
  const ui::ImageBox& PictureBox() const { return imageBox_; }

 private:
  void ShowRichText(const std::wstring& templatePath, const TPresetInfo& preset);
  void ShowPicture(const std::wstring& path);

  ui::RichText richText_;
  ui::ImageBox imageBox_;
};

}  // namespace zv
