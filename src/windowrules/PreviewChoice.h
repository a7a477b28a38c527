#pragma once
// Which of the two preview boxes a preset's preview file goes to.

#include <cstddef>
#include <string>

#include "config/ZvTypeDefs.h"

namespace zv {

enum class PreviewKind {
  kNone,      // both boxes hidden
  kRichText,  // an RTF template, expanded with the preset's values
  kPicture,   // a picture shown at its own size
};

// By the text from the path's last "." on, with A-Z lower-cased: ".rtf" and
// ".rtfzv" are rich text; ".png", ".bmp", ".jpg" and ".jpeg" pictures;
// anything else none.
PreviewKind PreviewKindOfPath(const std::wstring& path);

// The preset's resolved Preview path and its kind; kNone when the path does
// not name an existing file (a folder is not one).
struct PreviewChoice {
  PreviewKind kind = PreviewKind::kNone;
  std::wstring path;
};
PreviewChoice ChoosePreview(const TPresetInfo& preset);

// The most characters of an expanded template that the rich-text box is
// given: a preview is a picture of a few screens, and the box takes seconds
// over a document of megabytes. What lies beyond is left out, wherever the
// cut falls in the RTF; the box shows what it could read. Within that, a
// paragraph shows its first kPreviewRtfParagraphLimit characters and "...",
// as one long paragraph alone takes the box seconds.
inline constexpr size_t kPreviewRtfLimit = 64 * 1024;
inline constexpr size_t kPreviewRtfParagraphLimit = 4 * 1024;
std::wstring PreviewRtfToShow(const std::wstring& rtf);

}  // namespace zv
