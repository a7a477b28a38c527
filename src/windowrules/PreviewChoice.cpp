/*
 * Picks the preview box for a preset from its file's extension and bounds the RTF handed to the
 * rich-text box. ChoosePreview checks that the file exists before it asks PreviewKindOfPath for
 * the kind.
 */
#include "windowrules/PreviewChoice.h"

#include "foundation/TextUtils.h"
#include "platform/FileSystem.h"
#include "windowrules/RtfParagraphs.h"
#include "windowrules/TextBounds.h"

namespace zv {
namespace {

struct ExtensionKind {
  const wchar_t* extension;
  PreviewKind kind;
};

// Extensions are compared exactly after lower-casing, so entries here must be in lower case and
// include the dot.
constexpr ExtensionKind kPreviewExtensions[] = {
    {L".rtf", PreviewKind::kRichText}, {L".rtfzv", PreviewKind::kRichText}, {L".png", PreviewKind::kPicture},
    {L".bmp", PreviewKind::kPicture},  {L".jpg", PreviewKind::kPicture},    {L".jpeg", PreviewKind::kPicture},
};

}  // namespace

PreviewKind PreviewKindOfPath(const std::wstring& path) {
  const size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos) return PreviewKind::kNone;
  // A dot in a folder name does no harm: "C:\a.b\file" yields ".b\file", which matches no entry.
  const std::wstring extension = AsciiLowerCase(std::wstring_view(path).substr(dot));
  for (const ExtensionKind& entry : kPreviewExtensions) {
    if (extension == entry.extension) return entry.kind;
  }
  return PreviewKind::kNone;
}

PreviewChoice ChoosePreview(const TPresetInfo& preset) {
  const std::wstring& path = preset.Configuration.Preview;
  if (path.empty() || !SystemFileSystem().FileExists(path)) return {};
  return {PreviewKindOfPath(path), path};
}

std::wstring PreviewRtfToShow(const std::wstring& rtf) {
  // The total length is cut first, so the paragraph pass only has to walk the part that is kept.
  return CutLongRtfParagraphs(std::wstring_view(rtf).substr(0, CutLength(rtf, kPreviewRtfLimit)),
                              kPreviewRtfParagraphLimit);
}

}  // namespace zv
