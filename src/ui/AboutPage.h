#pragma once
// The three read-only texts of the main window that are not about presets:
// the About page (version, people, web address as a link), the licence on
// the EULA page and an option's help on the Help page. The About and
// licence texts follow the loaded language.

#include <string>

#include "interpreter/AppContext.h"
#include "ui/win/Panel.h"
#include "ui/win/RichText.h"

namespace zv {

class AboutPage {
 public:
  explicit AboutPage(AppContext& app) : app_(app) {}

  void BuildAbout(ui::Panel& page);
  void BuildLicenceAndHelp(ui::Panel& eulaPage, ui::Panel& helpPage);

  // Rebuilds the About text (and the window title) and the licence in the
  // loaded language.
  void ApplyCaptions();
  // The help of an option's topic; topic 0 empties the page.
  void ShowHelp(int topic);
  // The help of the History page.
  void ShowHistoryHelp();

  // "Zarvo " + the program file's version.
  const std::wstring& Title() const { return title_; }

  ui::RichText& AboutView() { return about_; }
  ui::RichText& LicenceView() { return licence_; }
  ui::RichText& HelpView() { return help_; }

 private:
  void OpenLink(const std::wstring& link);
  bool Russian();

  AppContext& app_;
  ui::RichText about_;
  ui::RichText licence_;
  ui::RichText help_;
  std::wstring title_;
};

// The FileVersion of the running program's version resource.
std::wstring ProgramFileVersion();

}  // namespace zv
