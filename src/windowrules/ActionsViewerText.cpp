/*
 * Builds a readable listing of the actions set at up to three levels: main settings, category and
 * preset. A level that has lines adds a group headed by its source; the pre and post texts are
 * collected apart and joined under their section titles at the end. A null category or preset adds
 * no group, and no lines at all give an empty text.
 */
#include "windowrules/ActionsViewerText.h"

#include "windowrules/TextBounds.h"

namespace zv {
namespace {

constexpr wchar_t kLineBreak[] = L"\r\n";

std::wstring Group(const std::wstring& origin, const TStringList& lines) {
  std::wstring text = L" > " + origin + L":" + kLineBreak;
  for (const std::wstring& line : lines) text += line + kLineBreak;
  return text;
}

struct Parts {
  std::wstring pre;
  std::wstring post;

  // Pre groups run outermost first, post groups innermost first.
  void Add(const std::wstring& origin, const TStringList& preLines, const TStringList& postLines) {
    if (!preLines.empty()) pre += Group(origin, preLines);
    // Inserting at the front reverses the order of the calls: adding main, category, preset gives
    // post groups of preset, category, main.
    if (!postLines.empty()) post.insert(0, Group(origin, postLines));
  }
};

}  // namespace

std::wstring BuildPrePostActionsText(const TMainSettings& main, const TCategoryInfo* category,
                                     const TPresetInfo* preset) {
  const std::wstring folderName = category ? category->FolderName : std::wstring();
  Parts parts;
  parts.Add(L"Config.ini", main.PreActions, main.PostActions);
  if (category) parts.Add(folderName + L"\\Config.ini", category->PreActions, category->PostActions);
  if (preset) parts.Add(folderName + L"\\" + preset->FileName, preset->PreActions, preset->PostActions);

  std::wstring text;
  if (!parts.pre.empty()) text = std::wstring(L"[PreActions]") + kLineBreak + parts.pre;
  if (!parts.post.empty()) text += std::wstring(kLineBreak) + L"[PostActions]" + kLineBreak + parts.post;
  return text;
}

std::wstring ViewerBoxText(const std::wstring& text) { return CutLines(text, kViewerLines, kViewerLineWidth); }

}  // namespace zv
