/*
 * Checks how categories and presets are loaded from a real folder tree, and how a setting that is
 * missing at one level is taken from the level above: main settings, then category, then preset.
 * The fixture writes the main Config.ini and loads it once; the tests add files below Presets,
 * load them through the same host and compare the resolved paths and values. Listings are checked
 * for what they leave out and for their order. Many tests change the shared main settings in
 * memory, and categories loaded afterwards see the change.
 */
#include <gtest/gtest.h>

#include <map>

#include "config/Catalogue.h"
#include "config/ConfigTestSupport.h"
#include "config/MainConfiguration.h"
#include "foundation/PathUtils.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

using test::ProgramFolder;

// A program folder whose main Config.ini sets DefaultDirectory=Work and a
// wait of 1500 ms; the categories live in <program>/Presets.
class CatalogueTest : public ::testing::Test {
 protected:
  ProgramFolder program;
  std::shared_ptr<TMainSettings> main;

  // The Config.ini has to be written before the main settings are loaded, since they are read from
  // it here. The Work folder is never created: the tests compare only the paths made from it.
  void SetUp() override {
    program.Write(L"Config.ini", L"[Configuration]\r\nDefaultDirectory=Work\r\nCloseProcessWait=1500\r\n");
    program.dir.MakeFolder(L"Presets");
    main = LoadMainSettings(program.host);
  }
  // Loaded folder settings end with a separator and are compared as plain strings, so the expected
  // folders need one too.
  std::wstring Folder(std::wstring_view relative) const { return IncludeTrailingSeparator(program.Path(relative)); }
  std::wstring Presets() const { return Folder(L"Presets"); }
  std::wstring Work() const { return Folder(L"Work"); }
  // Loads anew on each call, so a test sees what it has changed in the files or in `main` since
  // the last one.
  std::shared_ptr<TCategoryInfo> Category(const std::wstring& name) {
    return LoadCategory(program.host, Folder(L"Presets\\" + name), main);
  }
};

TEST_F(CatalogueTest, CategoryWithoutConfigIniTakesDefaults) {
  program.dir.MakeFolder(L"Presets\\Tools");
  const auto tools = Category(L"Tools");
  const TCategoryConfiguration& c = tools->Configuration;
  EXPECT_EQ(tools->FolderPath, Folder(L"Presets\\Tools"));
  EXPECT_EQ(tools->FolderName, L"Tools");
  EXPECT_EQ(tools->MainSettings, main);
  EXPECT_EQ(c.Name, L"Tools");
  EXPECT_EQ(c.Description, L"");
  // Comes from the main settings, where "Work" was resolved against the program folder.
  EXPECT_EQ(c.DefaultDirectory, Work());
  EXPECT_EQ(c.DefaultFile, L"");
  EXPECT_EQ(c.PreviewsDirectory, Folder(L"Presets\\Tools\\Previews"));
  // The main settings' wait, as the category has none of its own.
  EXPECT_EQ(c.CloseProcessWait, 1500);
  EXPECT_FALSE(c.TerminateAfterWait);
  EXPECT_EQ(c.PreviewTemplate, L"");
  EXPECT_TRUE(tools->PreActions.empty());
  // Loading only reads; it must not leave a Config.ini behind.
  EXPECT_FALSE(program.dir.Exists(L"Presets\\Tools\\Config.ini"));

  // The same folder given without its last separator must yield the same path and name, not an
  // empty name or the parent's.
  const auto withoutSeparator = LoadCategory(program.host, program.Path(L"Presets\\Tools"), main);
  EXPECT_EQ(withoutSeparator->FolderPath, tools->FolderPath);
  EXPECT_EQ(withoutSeparator->FolderName, L"Tools");
}

TEST_F(CatalogueTest, CategorySettingsResolveAgainstTheirBases) {
  // The variable must be set before the category is loaded, because %SHARED% is expanded during
  // loading.
  program.env.Set(L"SHARED", program.Path(L"Shared"));
  program.Write(L"Presets\\Tools\\Config.ini",
                L"[Configuration]\r\n"
                L"Name=Handy tools\r\n"
                L"Description=Things\r\n"
                L"DefaultDirectory=Sub\r\n"
                L"DefaultFile=app.ini\r\n"
                L"PreviewsDirectory=%SHARED%\r\n"
                L"LastPreset=a.zv\r\n"
                L"CloseProcessWait=0\r\n"
                L"TerminateAfterWait=1\r\n"
                L"PreviewTemplate=t.rtf\r\n"
                L"[PreActions]\r\n#wait|1\r\n"
                L"[PostActions]\r\n#stop\r\n");
  const auto tools = Category(L"Tools");
  const TCategoryConfiguration& c = tools->Configuration;
  EXPECT_EQ(c.Name, L"Handy tools");
  EXPECT_EQ(c.Description, L"Things");
  // A relative folder starts from the main default directory, not from the category's own folder:
  // "Sub" becomes Work\Sub\. DefaultFile in turn starts from the result, giving Work\Sub\app.ini.
  EXPECT_EQ(c.DefaultDirectory, Work() + L"Sub" + kSep);
  EXPECT_EQ(c.DefaultFile, Work() + L"Sub" + kSep + L"app.ini");
  EXPECT_EQ(c.PreviewsDirectory, Folder(L"Shared"));
  EXPECT_EQ(c.LastPreset, L"a.zv");
  // A written 0 counts as a setting and replaces the 1500 of the main settings.
  EXPECT_EQ(c.CloseProcessWait, 0);
  EXPECT_TRUE(c.TerminateAfterWait);
  // Unlike the default directory, the template is looked for in the category's own folder.
  EXPECT_EQ(c.PreviewTemplate, Folder(L"Presets\\Tools") + L"t.rtf");
  EXPECT_EQ(tools->PreActions, (TStringList{L"#wait|1"}));
  EXPECT_EQ(tools->PostActions, (TStringList{L"#stop"}));
}

// A Config.ini that exists but cannot be read counts like a missing one: the category still loads,
// with the folder's name and the inherited wait, and the file is left as it was.
TEST_F(CatalogueTest, UnreadableCategoryConfigGivesDefaults) {
  program.dir.MakeFolder(L"Presets\\Tools");
  test::UnreadableFile locked(program.Path(L"Presets\\Tools\\Config.ini"));
  const auto tools = Category(L"Tools");
  EXPECT_EQ(tools->Configuration.Name, L"Tools");
  EXPECT_EQ(tools->Configuration.CloseProcessWait, 1500);
  EXPECT_TRUE(locked.Untouched());
}

// The name is looked up as Name.<LCID>, then as Name.1049 if the language is on the list of those
// falling back to Russian, then as Name, and last comes the folder's name. A key that is present
// but empty ends the search, so the first case gives an empty name and not "Plain".
TEST_F(CatalogueTest, LocalisedTexts) {
  struct Case {
    const char* name;
    std::wstring lcid, configLines, expected;
  } cases[] = {
      {"own LCID wins, even empty", L"1033", L"Name=Plain\r\nName.1033=\r\nName.1049=Ru\r\n", L""},
      {"listed LCID falls back to Russian", L"1058", L"Name=Plain\r\nName.1049=Ru\r\n", L"Ru"},
      {"unlisted LCID ignores Russian", L"1033", L"Name=Plain\r\nName.1049=Ru\r\n", L"Plain"},
      {"Russian key missing", L"1058", L"Name=Plain\r\n", L"Plain"},
      {"nothing: folder name", L"1049", L"Description=x\r\n", L"Tools"},
      {"key case matters", L"1033", L"name=lower\r\nNAME.1033=upper\r\n", L"Tools"},
  };
  for (const Case& c : cases) {
    program.Write(L"Presets\\Tools\\Config.ini", L"[Configuration]\r\n" + c.configLines);
    main->Configuration.LanguageLCID = c.lcid;
    // All rows share `main`, so what was remembered for the previous row's language is cleared;
    // the second row's 1058 must not be judged by the first row's 1033.
    main->Configuration.RussianSpeakingCached = false;
    EXPECT_EQ(Category(L"Tools")->Configuration.Name, c.expected) << c.name;
  }
}

TEST_F(CatalogueTest, PresetSettingsCascade) {
  program.Write(L"Presets\\Tools\\Config.ini",
                L"[Configuration]\r\nDefaultDirectory=Cat\r\nDefaultFile=cat.ini\r\nTerminateAfterWait=1\r\n");
  program.Write(L"Presets\\Tools\\inherit.zv", L"[Configuration]\r\nAuthor=Me\r\n[im||S]\r\nk=1\r\n");
  program.Write(L"Presets\\Tools\\own.zv",
                L"[Configuration]\r\nName=Own\r\nDescription=Mine\r\nDefaultDirectory=Pre\r\n"
                L"DefaultFile=own.ini\r\nCloseProcessWait=-1\r\nTerminateAfterWait=0\r\n"
                L"[PreActions]\r\npet|a\r\n[PostActions]\r\npee|b\r\n");
  const auto tools = Category(L"Tools");
  // The category's "Cat" below the main Work folder, which is the base for the preset's own
  // relative folder.
  const std::wstring catDir = Work() + L"Cat" + kSep;

  const auto inherit = LoadPreset(program.host, Folder(L"Presets\\Tools") + L"inherit.zv", tools);
  EXPECT_EQ(inherit->FileName, L"inherit.zv");
  EXPECT_EQ(inherit->Category, tools);
  // Without a Name the file name is used, extension included.
  EXPECT_EQ(inherit->Configuration.Name, L"inherit.zv");
  EXPECT_EQ(inherit->Configuration.Author, L"Me");
  EXPECT_EQ(inherit->Configuration.DefaultDirectory, catDir);
  EXPECT_EQ(inherit->Configuration.DefaultFile, catDir + L"cat.ini");
  // Handed down through two levels: neither the preset nor the category sets a wait, so the main
  // settings' 1500 arrives.
  EXPECT_EQ(inherit->Configuration.CloseProcessWait, 1500);
  EXPECT_TRUE(inherit->Configuration.TerminateAfterWait);

  const auto own = LoadPreset(program.host, Folder(L"Presets\\Tools") + L"own.zv", tools);
  EXPECT_EQ(own->Configuration.Name, L"Own");
  EXPECT_EQ(own->Configuration.Description, L"Mine");
  // Folders build on each other, level by level: Work, then Cat, then Pre.
  EXPECT_EQ(own->Configuration.DefaultDirectory, catDir + L"Pre" + kSep);
  EXPECT_EQ(own->Configuration.DefaultFile, catDir + L"Pre" + kSep + L"own.ini");
  // A negative wait is kept as written; it is neither raised to 0 nor taken as unset.
  EXPECT_EQ(own->Configuration.CloseProcessWait, -1);
  // The preset's written 0 wins over the category's 1, so a switch can be turned off again further
  // down.
  EXPECT_FALSE(own->Configuration.TerminateAfterWait);
  EXPECT_EQ(own->PreActions, (TStringList{L"pet|a"}));
  EXPECT_EQ(own->PostActions, (TStringList{L"pee|b"}));
}

// A preset loaded alone asks the file system about its picture; the presets
// of a category listed together ask one listing of the pictures' folder.
// Both find the same pictures, with letter case as the host tells names.
TEST_F(CatalogueTest, PreviewFallbacks) {
  // The template is the last resort for presets that have no picture of their own.
  program.Write(L"Presets\\Tools\\Config.ini", L"[Configuration]\r\nPreviewTemplate=scheme.rtf\r\n");
  program.Write(L"Presets\\Tools\\Previews\\a.png", L"png");
  program.Write(L"Presets\\Tools\\Previews\\E.PNG", L"png");
  program.dir.MakeFolder(L"Presets\\Tools\\Previews\\c.png");  // a folder is no picture
  program.Write(L"Presets\\Tools\\d.zv", L"[Configuration]\r\nPreview=pics\\d.jpg\r\n");
  for (const wchar_t* name : {L"a.zv", L"b.zv", L"c.zv", L"e.zv"}) program.Write(L"Presets\\Tools\\" + std::wstring(name), L"");
  const auto tools = Category(L"Tools");
  const std::wstring previews = Folder(L"Presets\\Tools\\Previews");
  const std::wstring scheme = Folder(L"Presets\\Tools") + L"scheme.rtf";
#ifdef _WIN32
  // The folder holds E.PNG, while the preset e.zv leads to e.png. Where letter case does not count
  // the picture is found, and the path has the spelling that was looked for, not the one on disk.
  const std::wstring ePicture = previews + L"e.png";
#else
  const std::wstring ePicture = scheme;
#endif
  // d.zv names its picture itself. The path is taken from the Previews folder without asking
  // whether the file exists: pics\d.jpg is never created here, and still the template does not
  // step in.
  const std::map<std::wstring, std::wstring> expected = {
      {L"a.zv", previews + L"a.png"}, {L"b.zv", scheme}, {L"c.zv", scheme},
      {L"d.zv", previews + L"pics\\d.jpg"}, {L"e.zv", ePicture},
  };
  for (const auto& [file, preview] : expected)
    EXPECT_EQ(LoadPreset(program.host, Folder(L"Presets\\Tools") + file, tools)->Configuration.Preview, preview)
        << file;
  // Keyed by file name, the result does not depend on the listing's order, and comparing whole
  // maps also catches a preset that is missing or too many.
  std::map<std::wstring, std::wstring> listed;
  for (const auto& preset : ListPresetFiles(program.host, tools)) listed[preset->FileName] = preset->Configuration.Preview;
  EXPECT_EQ(listed, expected);
}

TEST_F(CatalogueTest, PresetThatIsNotIniTextStillLoads) {
  // The count of 11 is three raw bytes and the eight characters of " garbage".
  program.dir.WriteBytes(L"Presets\\Tools\\bin.zv", std::string("\x01\x02\xff garbage", 11));
  const auto preset = LoadPreset(program.host, Folder(L"Presets\\Tools") + L"bin.zv", Category(L"Tools"));
  EXPECT_EQ(preset->Configuration.Name, L"bin.zv");
}

TEST_F(CatalogueTest, ListCategoryFolders) {
  EXPECT_TRUE(ListCategoryFolders(SystemFileSystem(), *main).empty()) << "empty presets folder";
  program.dir.MakeFolder(L"Presets\\Tools");
  program.dir.MakeFolder(L"Presets\\apps");
  program.Write(L"Presets\\loose.zv", L"");
  // Letter case does not count in the order: by character codes "Tools" would come before "apps".
  // The loose preset file is no category.
  EXPECT_EQ(ListCategoryFolders(SystemFileSystem(), *main),
            (std::vector<std::wstring>{Folder(L"Presets\\apps"), Folder(L"Presets\\Tools")}));
  // A presets folder that does not exist gives an empty list, not a failure.
  main->Configuration.PresetsDirectory = Folder(L"Missing");
  EXPECT_TRUE(ListCategoryFolders(SystemFileSystem(), *main).empty());
}

TEST_F(CatalogueTest, ListFreePresetFiles) {
  program.Write(L"Presets\\a.zv", L"");
  program.Write(L"Presets\\B.ZV", L"");
  program.Write(L"Presets\\c.zvx", L"");
  program.Write(L"Presets\\.hidden.zv", L"");
  program.dir.MakeFolder(L"Presets\\folder.zv");
  const std::wstring free = Presets();
  // The extension matches in any letter case but must match whole, so B.ZV is listed and c.zvx is
  // not. A folder named like a preset is left out. The name with a leading dot is listed here,
  // unlike among a category's presets.
  EXPECT_EQ(ListFreePresetFiles(SystemFileSystem(), *main),
            (std::vector<std::wstring>{free + L".hidden.zv", free + L"a.zv", free + L"B.ZV"}));
  main->Configuration.ShowFreePresets = false;
  EXPECT_TRUE(ListFreePresetFiles(SystemFileSystem(), *main).empty());
}

TEST_F(CatalogueTest, ListPresetFilesSkipsHiddenNamesAndFolders) {
  // Two names fit. The one with a leading dot and the one with another extension are skipped, as
  // is the folder dir.zv made below.
  for (const wchar_t* name : {L"b.zv", L"A.Zv", L".hidden.zv", L"notes.txt"})
    program.Write(std::wstring(L"Presets\\Tools\\") + name, L"");
  program.dir.MakeFolder(L"Presets\\Tools\\dir.zv");
  const auto tools = Category(L"Tools");
  std::vector<std::wstring> names;
  for (const auto& preset : ListPresetFiles(program.host, tools)) {
    names.push_back(preset->FileName);
    EXPECT_EQ(preset->Category, tools);
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"A.Zv", L"b.zv"}));
}

TEST_F(CatalogueTest, RememberLastPresetOnlyIntoAnExistingCategoryConfig) {
  program.Write(L"Presets\\With\\Config.ini", L"; mine\r\n[Configuration]\r\nName=With\r\n");
  program.Write(L"Presets\\With\\x.zv", L"");
  program.Write(L"Presets\\Without\\y.zv", L"");

  RememberLastPreset(SystemFileSystem(), *main, *LoadPreset(program.host, Folder(L"Presets\\With") + L"x.zv", Category(L"With")));
  EXPECT_EQ(main->Configuration.LastCategory, L"With");
  // The category is loaded again from disk, so this shows that the name was written to its
  // Config.ini and not just kept in memory.
  EXPECT_EQ(Category(L"With")->Configuration.LastPreset, L"x.zv");

  RememberLastPreset(SystemFileSystem(), *main, *LoadPreset(program.host, Folder(L"Presets\\Without") + L"y.zv", Category(L"Without")));
  EXPECT_EQ(main->Configuration.LastCategory, L"Without");
  // The category is remembered in the main settings all the same, but no Config.ini is created
  // just to hold the last preset.
  EXPECT_FALSE(program.dir.Exists(L"Presets\\Without\\Config.ini"));
}

TEST_F(CatalogueTest, FreePresetContext) {
  program.Write(L"Presets\\free.zv",
                L"[Configuration]\r\nName=Free\r\nName.1049=Svobodny\r\nPreview=free.png\r\n");
  program.Write(L"Presets\\plain.zv", L"");
  program.Write(L"Presets\\plain.png", L"png");
  // Set before the context is made, as the context has main settings of its own and takes the
  // language from `main`.
  main->Configuration.LanguageLCID = L"1058";
  const auto context = NewFreePresetCategory(program.host, *main);
  EXPECT_EQ(context->FolderPath, Presets());
  EXPECT_EQ(context->FolderName, L"");
  EXPECT_TRUE(context->PreActions.empty());
  // The program folder, not Work: the context does not take over the default directory of `main`.
  // The wait below is likewise 0 and not 1500.
  EXPECT_EQ(context->MainSettings->Configuration.DefaultDirectory, program.host.programFolder);
  EXPECT_NE(context->MainSettings, main);

  const auto free = LoadPreset(program.host, Presets() + L"free.zv", context);
  // 1058 falls back to the Russian key, so Name.1049 wins over the plain Name.
  EXPECT_EQ(free->Configuration.Name, L"Svobodny") << "free presets follow the language";
  EXPECT_EQ(free->Configuration.DefaultDirectory, program.host.programFolder);
  EXPECT_EQ(free->Configuration.CloseProcessWait, 0);
  // The context has no previews folder, so the relative path stays as the preset wrote it.
  EXPECT_EQ(free->Configuration.Preview, L"free.png") << "no base folder";
  const auto plain = LoadPreset(program.host, Presets() + L"plain.zv", context);
  EXPECT_EQ(plain->Configuration.Preview, L"") << "a picture beside it is not looked up";

  RememberLastPreset(SystemFileSystem(), *main, *free);
  // Matches the context's empty folder name; no category is recorded for a free preset.
  EXPECT_EQ(main->Configuration.LastCategory, L"");
  EXPECT_FALSE(program.dir.Exists(L"Presets\\Config.ini"));
}

// This category is built from the host alone and takes nothing from the fixture's `main`: the wait
// is 0 and the default directory is the program folder. Its main settings still exist, so callers
// can read through them without a check for null.
TEST_F(CatalogueTest, NewEmptyCategoryHoldsNothing) {
  const auto empty = NewEmptyCategory(program.host);
  EXPECT_EQ(empty->FolderPath, L"");
  EXPECT_EQ(empty->Configuration.Name, L"");
  EXPECT_EQ(empty->Configuration.CloseProcessWait, 0);
  EXPECT_EQ(empty->MainSettings->Configuration.DefaultDirectory, program.host.programFolder);
  EXPECT_EQ(empty->MainSettings->Forbidden.GetActions(), 0);
}

}  // namespace
}  // namespace zv
