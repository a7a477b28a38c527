#pragma once
// A read-only rich-edit view that loads RTF; it wraps its lines unless told
// not to, and takes texts of any length.

#include <functional>
#include <string>

#include "ui/win/Control.h"

namespace zv::ui {

struct RichTextArgs : ControlArgs {
  RichTextArgs() { tabStop = false; }
  bool border = false;
  // Web addresses in the text become links (see onLinkClick).
  bool detectLinks = false;
  // Long lines wrap; without, they run on and a horizontal scroll bar shows.
  bool wrap = true;
};

class RichText : public Control {
 public:
  bool Create(const RichTextArgs& args);

  // Empties the view, then reads `rtf` into it as RTF. Wide text goes
  // through the system's ANSI code page first, as RTF is 8-bit text:
  // characters the code page lacks are lost.
  void LoadRtf(const std::wstring& rtf);
  void LoadRtfBytes(const std::string& rtf);
  // Makes `length` characters from `start` a link (see onLinkClick).
  void MarkLink(size_t start, size_t length);
  // The text as shown, without its formatting.
  std::wstring PlainText() const;

  // A link was clicked; gets the link's text.
  std::function<void(const std::wstring& link)> onLinkClick;

 protected:
  bool OnNotify(NMHDR* header, LRESULT* result) override;

 private:
  std::wstring TextRange(LONG first, LONG last) const;
};

}  // namespace zv::ui
