/*
 * Builds the catalogue text in one string: the free presets under their title, then a block for
 * each category folder. Both parts load presets from the host while writing and share one line
 * format, so a preset reads the same in either place.
 */
#include "runner/CatalogueListing.h"

#include "config/Catalogue.h"
#include "platform/Console.h"

namespace zv {
namespace {

void AppendPreset(std::wstring& out, const TPresetInfo& preset) {
  const TPresetConfiguration& c = preset.Configuration;
  out += L"    " + c.Name;
  if (!c.Author.empty()) out += L" \x2014 " + c.Author;
  out += L" [" + preset.FileName + L"]";
  out += kLineEnd;
}

void AppendCategory(std::wstring& out, const AppContext& app, const std::shared_ptr<TCategoryInfo>& category) {
  const TCategoryConfiguration& c = category->Configuration;
  out += c.Name;
  // The folder is shown only where the display name differs from it.
  if (c.Name != category->FolderName) out += L" (" + category->FolderName + L")";
  out += kLineEnd;
  if (!c.Description.empty()) out += L"  " + c.Description + kLineEnd;
  for (const auto& preset : ListPresetFiles(app.Host, category)) AppendPreset(out, *preset);
}

}  // namespace

std::wstring FormatCatalogueListing(const AppContext& app, const TCatalogueLists& lists) {
  std::wstring out;
  if (!lists.FreePresetFiles.empty()) {
    out += app.Language.FreePresetsTitle() + kLineEnd;
    // One category object, made from the main settings, serves all the free presets.
    auto freeCategory = NewFreePresetCategory(app.Host, *app.MainSettings);
    for (const std::wstring& file : lists.FreePresetFiles)
      AppendPreset(out, *LoadPreset(app.Host, file, freeCategory));
  }
  for (const std::wstring& folder : lists.CategoryFolders)
    AppendCategory(out, app, LoadCategory(app.Host, folder, app.MainSettings));
  return out;
}

}  // namespace zv
