/*
 * Fills three read-only rich-text views with RTF that other modules build. The Build methods
 * create the views on the caller's pages; ApplyCaptions then loads the About text and the licence,
 * while ShowHelp and ShowHistoryHelp share one help view.
 */
#include "ui/AboutPage.h"

#include "about/AboutText.h"
#include "about/BuiltInTexts.h"
#include "config/MainConfiguration.h"
#include "platform/ShellService.h"
#include "ui/FileVersionUnit.h"

namespace zv {
namespace {

void BuildView(ui::RichText& view, ui::Panel& page, bool detectLinks) {
  ui::RichTextArgs args;
  args.parent = &page;
  args.dock = ui::Dock::kFill;
  args.detectLinks = detectLinks;
  view.Create(args);
}

std::wstring ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A path that does not fit returns the full buffer size, so only a smaller length is complete;
    // otherwise the buffer doubles, 260 to 520 to 1040. A failure returns 0 and ends the loop with
    // an empty path.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::wstring ProgramFileVersion() { return ReadFileVersion(ProgramFile()); }

void AboutPage::BuildAbout(ui::Panel& page) {
  BuildView(about_, page, true);
  about_.onLinkClick = [this](const std::wstring& link) { OpenLink(link); };
}

void AboutPage::BuildLicenceAndHelp(ui::Panel& eulaPage, ui::Panel& helpPage) {
  BuildView(licence_, eulaPage, false);
  BuildView(help_, helpPage, false);
}

// False as well while no main settings are loaded.
bool AboutPage::Russian() { return app_.MainSettings && IsRussianSpeaking(app_.MainSettings->Configuration); }

void AboutPage::ApplyCaptions() {
  const TAboutText text = BuildAboutText(app_.Language, ProgramFileVersion(), ConfiguredAboutValues());
  title_ = text.Title;
  about_.LoadRtfBytes(text.Rtf);
  // Marked after the load, because the range refers to the text just loaded.
  if (text.LinkRange.Length > 0) about_.MarkLink(text.LinkRange.Start, text.LinkRange.Length);
  licence_.LoadRtfBytes(LicenceText(Russian()));
}

// The help texts are in the language the licence is in.
void AboutPage::ShowHelp(int topic) { help_.LoadRtfBytes(HelpText(topic, Russian())); }

void AboutPage::ShowHistoryHelp() { help_.LoadRtfBytes(HistoryHelpText(Russian())); }

// A link that cannot be opened is ignored.
void AboutPage::OpenLink(const std::wstring& link) {
  if (app_.Services.shell) app_.Services.shell->ExecuteVerb(L"open", link, L"");
}

}  // namespace zv
