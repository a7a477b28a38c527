/*
 * Turns folders and *.zv files on disk into category and preset records. Defaults fall through
 * three levels: the main configuration gives them to a category's Config.ini, and the category
 * gives them to its preset files, so a parent has to be loaded before its child. Paths are
 * resolved while reading, against folders that the levels above have already resolved. Each record
 * shares ownership of its parent, so a preset keeps its category and settings alive. Reading
 * leaves the files untouched; only RememberLastPreset changes one.
 */
#include "config/Catalogue.h"

#include <unordered_map>

#include "config/ConfigDocument.h"
#include "config/MainConfiguration.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/PathKeys.h"

namespace zv {
namespace {

constexpr wchar_t kConfigurationSection[] = L"Configuration";
constexpr wchar_t kPresetMask[] = L"*.zv";

// For paths built from file names rather than written by the user: a '%' in
// a file name must not pull in an environment variable.
const Environment& NoVariables() {
  // Static, because the function hands out a reference that must outlive the call.
  static const MapEnvironment none;
  return none;
}

// `value` resolved against the most specific base; an empty value names that
// base. A non-empty result ends with a separator.
std::wstring ResolveFolder(std::wstring value, const std::wstring& baseA, const std::wstring& baseB,
                           const Environment& env) {
  // ResolvePath rewrites `value` in place. An empty result is passed on as it is, so that it still
  // means "no folder".
  ResolvePath(baseA, baseB, L"", value, env);
  return value.empty() ? value : IncludeTrailingSeparator(value);
}

// A file setting: resolved when not empty.
std::wstring ResolveFile(std::wstring value, const std::wstring& baseA, const std::wstring& baseB,
                         const std::wstring& baseC, const Environment& env) {
  // An empty value would be resolved to a base folder, which is no use as a file name, so it is
  // left alone and still means "not set".
  if (!value.empty()) ResolvePath(baseA, baseB, baseC, value, env);
  return value;
}

std::wstring FolderNameOf(const std::wstring& folderPath) {
  std::wstring name = LastPathComponent(folderPath);
  if (!name.empty() && IsPathSep(name.back())) name.pop_back();
  return name;
}

// Cuts at the last dot: Race.v2.zv becomes Race.v2, and a name without a dot comes back whole.
// Pass a bare file name, since a dot in a folder name would count too.
std::wstring WithoutExtension(const std::wstring& fileName) {
  const size_t dot = fileName.rfind(L'.');
  return dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
}

// The folder test keeps out a directory that happens to be named like a preset, such as Old.zv.
bool IsPresetFileName(const FolderEntry& entry) { return !entry.isFolder && WildcardMatch(entry.name, kPresetMask); }

// FolderPath, FolderName and MainSettings must be set before this runs, as they supply bases and
// defaults. DefaultDirectory is read before DefaultFile because the file is resolved against it.
// `main` is not const because ReadLocalized may store a cached answer in it.
void ReadCategoryConfiguration(TXIniDocument& doc, const Environment& env, TCategoryInfo& category) {
  TMainConfiguration& main = category.MainSettings->Configuration;
  TCategoryConfiguration& c = category.Configuration;
  doc.SelectSection(kConfigurationSection);
  c.Name = ReadLocalized(doc, L"Name", category.FolderName, main);
  c.Description = ReadLocalized(doc, L"Description", L"", main);
  c.DefaultDirectory = ResolveFolder(doc.ExchangeString(L"DefaultDirectory", L""), main.DefaultDirectory, L"", env);
  c.DefaultFile =
      ResolveFile(doc.ExchangeString(L"DefaultFile", L""), main.DefaultDirectory, c.DefaultDirectory, L"", env);
  c.PreviewsDirectory = ResolveFolder(doc.ExchangeString(L"PreviewsDirectory", L"Previews"),
                                      main.PresetsDirectory + category.FolderName + kSep, L"", env);
  c.LastPreset = doc.ExchangeString(L"LastPreset", L"");
  // From here on the main configuration's value is the default, so a category file needs only the
  // keys it wants to change.
  c.CloseProcessWait = doc.ExchangeInteger(L"CloseProcessWait", main.CloseProcessWait);
  c.TerminateAfterWait = doc.ExchangeBoolean(L"TerminateAfterWait", main.TerminateAfterWait);
  c.KeepLayout = doc.ExchangeBoolean(L"KeepLayout", main.KeepLayout);
  c.PreviewTemplate = ResolveFile(doc.ExchangeString(L"PreviewTemplate", L""), L"", L"", category.FolderPath, env);
}

// Whether files exist, each folder listed once. Loading a category asks
// after a picture beside each of its presets, and most are missing: under
// Wine a missing name costs a search of its folder for another spelling.
class ListedFiles {
 public:
  explicit ListedFiles(FileSystem& files) : files_(files) {}

  // The first question about a folder lists it, and later ones are answered from that list, so a
  // file created in between is not noticed. Keep an object of this class no longer than one pass
  // over the presets.
  bool FileExists(const std::wstring& path) {
    const std::wstring key = PathKeyOf(path);
    // The folder's entry goes in before the listing, so a folder that yields no files is
    // remembered too and is not listed again.
    const auto [folder, listed] = folders_.try_emplace(ParentPathKey(key));
    if (listed) {
      // The real path is used for listing; the keys serve only for comparing, and both sides go
      // through PathKeyOf so that they can match.
      const std::wstring parent = FolderOfPath(path);
      for (const FolderEntry& entry : ListFolder(files_, parent))
        if (!entry.isFolder) folder->second.emplace(PathKeyOf(parent + entry.name), entry.isLink);
    }
    const auto file = folder->second.find(key);
    // Whether a link leads to a file only the system can tell.
    return file != folder->second.end() && (!file->second || files_.FileExists(path));
  }

 private:
  // Held by reference, so the file system must outlive this object.
  FileSystem& files_;
  // folder -> its files -> whether the file is a link; by path keys
  std::unordered_map<std::wstring, std::unordered_map<std::wstring, bool>> folders_;
};

// The Preview key; without it, <name>.png in the previews folder when that
// file exists; else the category's template. `listed` answers for the file
// system when given.
std::wstring ChoosePreview(std::wstring value, const TPresetInfo& preset, const HostContext& host,
                           ListedFiles* listed) {
  const Environment& env = host.env();
  const TMainConfiguration& main = preset.Category->MainSettings->Configuration;
  const TCategoryConfiguration& category = preset.Category->Configuration;
  // A picture named in the preset is taken without asking whether it exists; only the guessed one
  // below is checked.
  if (!value.empty()) return ResolveFile(value, main.PresetsDirectory, category.PreviewsDirectory, L"", env);
  // Race.zv asks for Race.png.
  const std::wstring candidate = ResolveFile(WithoutExtension(preset.FileName) + L".png", main.PresetsDirectory,
                                             category.PreviewsDirectory, L"", NoVariables());
  // With no base folder the candidate is relative, and would be looked up in
  // whatever the working folder happens to be.
  if (IsAbsolutePath(candidate) && (listed ? listed->FileExists(candidate) : host.files().FileExists(candidate)))
    return candidate;
  // Already resolved when the category was read. It may be empty, and then the preset has no
  // preview.
  return category.PreviewTemplate;
}

// Needs preset.Category and preset.FileName in place: the category supplies the defaults, and the
// file name is both the fallback for Name and the source of the guessed picture.
void ReadPresetConfiguration(TXIniDocument& doc, const HostContext& host, TPresetInfo& preset,
                             ListedFiles* listed) {
  const Environment& env = host.env();
  TMainConfiguration& main = preset.Category->MainSettings->Configuration;
  const TCategoryConfiguration& category = preset.Category->Configuration;
  TPresetConfiguration& p = preset.Configuration;
  doc.SelectSection(kConfigurationSection);
  p.Name = ReadLocalized(doc, L"Name", preset.FileName, main);
  p.Description = ReadLocalized(doc, L"Description", L"", main);
  p.Author = ReadLocalized(doc, L"Author", L"", main);
  p.DefaultDirectory =
      ResolveFolder(doc.ExchangeString(L"DefaultDirectory", L""), main.DefaultDirectory, category.DefaultDirectory, env);
  // The category's DefaultFile is already resolved, so an inheriting preset copies it; its own
  // DefaultDirectory has no influence on it then.
  const std::wstring file = doc.ExchangeString(L"DefaultFile", L"");
  p.DefaultFile = file.empty() ? category.DefaultFile
                               : ResolveFile(file, main.DefaultDirectory, category.DefaultDirectory,
                                             p.DefaultDirectory, env);
  p.Preview = ChoosePreview(doc.ExchangeString(L"Preview", L""), preset, host, listed);
  // The category has already taken over the main values it does not set. With 3000 in the main
  // configuration and no key in either file, the preset gets 3000.
  p.CloseProcessWait = doc.ExchangeInteger(L"CloseProcessWait", category.CloseProcessWait);
  p.TerminateAfterWait = doc.ExchangeBoolean(L"TerminateAfterWait", category.TerminateAfterWait);
  p.KeepLayout = doc.ExchangeBoolean(L"KeepLayout", category.KeepLayout);
}

// The [PreActions] and [PostActions] of a category or preset file.
template <class Record>
void ReadActionLists(TXIniDocument& doc, Record& record) {
  // ReadActionList leaves its own section selected, so reading more [Configuration] keys after
  // this would need another SelectSection.
  record.PreActions = ReadActionList(doc, L"PreActions");
  record.PostActions = ReadActionList(doc, L"PostActions");
}

// The common path of LoadPreset, which passes no `listed`, and ListPresetFiles, which passes one
// for the whole folder. A null category is replaced by an empty one, because
// ReadPresetConfiguration follows preset.Category without a check.
std::shared_ptr<TPresetInfo> LoadListedPreset(const HostContext& host, const std::wstring& filePath,
                                              std::shared_ptr<TCategoryInfo> category, ListedFiles* listed) {
  auto preset = std::make_shared<TPresetInfo>();
  preset->FilePath = filePath;
  preset->FileName = LastPathComponent(filePath);
  preset->Category = category ? std::move(category) : NewEmptyCategory(host);
  auto doc = OpenConfigForReading(host.files(), filePath);
  ReadPresetConfiguration(*doc, host, *preset, listed);
  ReadActionLists(*doc, *preset);
  return preset;
}

}  // namespace

std::wstring ReadLocalized(TXIniDocument& doc, const std::wstring& key, const std::wstring& defaultText,
                           TMainConfiguration& config) {
  std::wstring value;
  if (doc.ReadCurrentValue(key + L"." + config.LanguageLCID, value) == ReadStatus::kFound) return value;
  // With LanguageLCID 1058 and the default language list, Name.1058 is tried, then Name.1049, then
  // Name. IsRussianSpeaking may update its cache, which is why `config` is not const.
  if (IsRussianSpeaking(config) && doc.ReadCurrentValue(key + L".1049", value) == ReadStatus::kFound) return value;
  if (doc.ReadCurrentValue(key, value) == ReadStatus::kFound) return value;
  return defaultText;
}

std::shared_ptr<TCategoryInfo> LoadCategory(const HostContext& host, const std::wstring& folderPath,
                                            std::shared_ptr<TMainSettings> mainSettings) {
  auto category = std::make_shared<TCategoryInfo>();
  // File names are appended to FolderPath directly, so it has to end with a separator.
  category->FolderPath = folderPath.empty() ? folderPath : IncludeTrailingSeparator(folderPath);
  category->FolderName = FolderNameOf(category->FolderPath);
  // ReadCategoryConfiguration follows MainSettings without a check, so null is replaced here.
  category->MainSettings = mainSettings ? std::move(mainSettings) : NewEmptyMainSettings(host);
  auto doc = OpenConfigForReading(host.files(), category->FolderPath + kConfigFileName);
  ReadCategoryConfiguration(*doc, host.env(), *category);
  ReadActionLists(*doc, *category);
  return category;
}

std::shared_ptr<TCategoryInfo> NewEmptyCategory(const HostContext& host) {
  auto category = std::make_shared<TCategoryInfo>();
  category->MainSettings = NewEmptyMainSettings(host);
  return category;
}

std::shared_ptr<TCategoryInfo> NewFreePresetCategory(const HostContext& host, const TMainSettings& mainSettings) {
  auto category = NewEmptyCategory(host);
  const TMainConfiguration& main = mainSettings.Configuration;
  category->FolderPath = main.PresetsDirectory;
  // NewEmptyCategory made this settings object for this category alone, so writing to it leaves
  // the caller's settings as they were. FolderName stays empty, which RememberLastPreset takes to
  // mean that there is no category file.
  category->MainSettings->Configuration.LanguageLCID = main.LanguageLCID;
  category->MainSettings->Configuration.RussianSpeakingLCIDs = main.RussianSpeakingLCIDs;
  return category;
}

std::shared_ptr<TPresetInfo> LoadPreset(const HostContext& host, const std::wstring& filePath,
                                        std::shared_ptr<TCategoryInfo> category) {
  return LoadListedPreset(host, filePath, std::move(category), nullptr);
}

std::vector<std::wstring> ListCategoryFolders(FileSystem& fileSystem, const TMainSettings& settings) {
  std::vector<std::wstring> folders;
  // Entry names are appended directly, which relies on the trailing separator that
  // ResolveMainFolder gives this folder.
  const std::wstring& root = settings.Configuration.PresetsDirectory;
  if (root.empty()) return folders;
  for (const FolderEntry& entry : ListFolder(fileSystem, root))
    if (entry.isFolder) folders.push_back(root + entry.name + kSep);
  return folders;
}

std::vector<std::wstring> ListFreePresetFiles(FileSystem& fileSystem, const TMainSettings& settings) {
  std::vector<std::wstring> files;
  const std::wstring& root = settings.Configuration.FreePresetsDirectory;
  // Tested before the disk is touched: with ShowFreePresets off, the folder is not even listed.
  if (!settings.Configuration.ShowFreePresets || root.empty()) return files;
  for (const FolderEntry& entry : ListFolder(fileSystem, root))
    if (IsPresetFileName(entry)) files.push_back(root + entry.name);
  return files;
}

std::vector<std::shared_ptr<TPresetInfo>> ListPresetFiles(const HostContext& host,
                                                          const std::shared_ptr<TCategoryInfo>& category) {
  std::vector<std::shared_ptr<TPresetInfo>> presets;
  if (!category || category->FolderPath.empty()) return presets;
  // Shared by all presets of this call and dropped at its end, so the next listing sees pictures
  // added since.
  ListedFiles listed(host.files());
  for (const FolderEntry& entry : ListFolder(host.files(), category->FolderPath))
    if (IsPresetFileName(entry) && entry.name[0] != L'.')
      presets.push_back(LoadListedPreset(host, category->FolderPath + entry.name, category, &listed));
  return presets;
}

void RememberLastPreset(FileSystem& files, TMainSettings& mainSettings, const TPresetInfo& preset) {
  const TCategoryInfo& category = *preset.Category;
  // Changed in memory only; SaveMainConfiguration writes it later. It is set before the return
  // below, so using a free preset clears the remembered category.
  mainSettings.Configuration.LastCategory = category.FolderName;
  // Free presets and presets applied by file have no category file.
  if (category.FolderName.empty()) return;
  auto doc = LoadXIni(files, category.FolderPath + kConfigFileName);
  // A null document could not be read, and FileExisted is false when there was no file. Stopping
  // in both cases keeps this from creating or replacing a Config.ini for the sake of one key.
  if (!doc || !doc->FileExisted) return;
  doc->WriteSectionValue(kConfigurationSection, L"LastPreset", preset.FileName);
}

}  // namespace zv
