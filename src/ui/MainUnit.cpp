/*
 * Runs the main window: the catalogue tree and the other pages on the left, information, licence
 * and help on the right. BuildMainWindow makes the controls, and OnShown fills the tree, which
 * starts a check of which presets are in effect. That check hands its results over through
 * arrivedMarks_ under a lock, and a timer carries them into the tree. Menu commands work on
 * currentNode_, a tree handle that has to be reset or renewed whenever the tree is rebuilt.
 * Applying and undoing share RunWithProgress, which stops the check and holds applying_ so that no
 * second run starts.
 */
#include "ui/MainUnit.h"

#include "config/Catalogue.h"
#include "config/MainConfiguration.h"
#include "config/WindowPlacement.h"
#include "interpreter/ApplicationDriver.h"
#include "runner/JournalCommands.h"
#include "platform/ShellService.h"
#include "windowrules/ChangesViewText.h"
#include "windowrules/ProblemStrip.h"
#include "ui/ActionsViewer.h"

namespace zv {

namespace {

// Added to a MenuCommand to make its menu id and taken off again where ids come back. It keeps the
// ids clear of 0, which TrackPopupMenu returns when nothing was chosen.
constexpr UINT kMenuIdBase = 100;
// Posted by the applied-marks check: wparam the generation, lparam the
// preset's index times two, plus one when it is in effect.
constexpr UINT_PTR kMarksTimer = 1;
// The window takes the marks that arrived in batches this far apart, and
// waits for input in between: a message per mark would keep the queue from
// ever emptying on a big catalogue, and the window from being idle.
constexpr UINT kMarksInterval = 100;  // ms
constexpr COLORREF kProblemStripColour = RGB(255, 228, 160);  // amber, light enough for black text
constexpr int kProblemStripPadding = 4;
constexpr int kMinimumWindowSize = 300;

// Which right page goes with each left page.
constexpr RightPage kRightPageOf[] = {rpInformation, rpHelp, rpEula, rpHelp};

UINT MenuId(MenuCommand command) { return kMenuIdBase + static_cast<UINT>(command); }

// The log files named on the command line stay open for the whole run;
// naming them again on a Reread would write every line twice.
std::vector<std::wstring> WithoutLogSwitches(std::vector<std::wstring> args) {
  std::erase_if(args, [](const std::wstring& arg) { return arg.starts_with(L"/log="); });
  return args;
}

// A path with blanks is one argument only in quotes.
std::wstring AsArgument(const std::wstring& path) {
  // D:\Presets\one passes unchanged, while D:\My Presets\one comes back with quotes around it.
  return path.find(L' ') == std::wstring::npos ? path : L"\"" + path + L"\"";
}

// Where the window is, or would be when restored from an icon.
TWindowPlacement CurrentPlacement(HWND hwnd) {
  WINDOWPLACEMENT wp{};
  // Windows wants the structure's size filled in before the call.
  wp.length = sizeof(wp);
  GetWindowPlacement(hwnd, &wp);
  RECT r{};
  if (IsIconic(hwnd)) {
    // The rectangle of an iconic window is not that of the restored one, so the normal position
    // stands in.
    r = wp.rcNormalPosition;
  } else {
    GetWindowRect(hwnd, &r);
  }
  TWindowPlacement placement;
  placement.Left = r.left;
  placement.Top = r.top;
  placement.Width = r.right - r.left;
  placement.Height = r.bottom - r.top;
  // An iconic window is not zoomed, even if it was maximized before; the flag tells that restoring
  // will maximize it again.
  placement.Maximized = IsZoomed(hwnd) || (IsIconic(hwnd) && (wp.flags & WPF_RESTORETOMAXIMIZED));
  return placement;
}

}  // namespace

// The pages and the search call back through lambdas that hold this, so the unit must stay at one
// address for as long as they exist.
MainUnit::MainUnit(AppContext& app, std::vector<std::wstring> args, TCatalogueLists lists)
    : endProcess([] { ExitProcess(0); }),
      app_(app),
      args_(WithoutLogSwitches(std::move(args))),
      lists_(std::move(lists)),
      catalogue_(app, tree_),
      find_(app, tree_, catalogue_,
            CatalogueFindHost{.showPresetsPage = [this] { leftPages_.Select(lpPresets); OnLeftPageChosen(lpPresets); },
                              .selectionChanged = [this](bool moved) { OnFindShown(moved); }}),
      optionsPage_(app, OptionsPageHost{.languageLoaded = [this] { ApplyCaptions(); FillCatalogueTree(); },
                                        .rereadAndShowOptions = [this] { RereadAndShowOptions(); },
                                        .setTopMost = [this](bool on) { SetTopMost(on); },
                                        .showHelp = [this](int topic) { aboutPage_.ShowHelp(topic); }}),
      aboutPage_(app),
      historyPage_(app, HistoryPageHost{.runWithProgress =
                                            [this](const std::function<void()>& change) {
                                              // Refused rather than nested: an inner run would
                                              // clear applying_ and enable the window while the
                                              // outer one is still busy.
                                              if (applying_) return false;
                                              RunWithProgress(change);
                                              return true;
                                            },
                                        .showHelp = [this] { aboutPage_.ShowHistoryHelp(); }}) {}

MainUnit::~MainUnit() = default;

bool MainUnit::BuildMainWindow() {
  ui::WindowArgs args;
  args.title = L"MainForm";
  args.clientWidth = 580;
  args.clientHeight = 928;
  args.minWidth = kMinimumWindowSize;
  args.minHeight = kMinimumWindowSize;
  args.font = {L"Microsoft Sans Serif", 11, RUSSIAN_CHARSET};
  if (!window_.Create(args)) return false;
  BuildMenu();
  BuildLeftPages();
  BuildRightPages();
  InstallEvents();
  window_.CentreOn(nullptr);
  // Needs all the controls: it fills the Options page, sets the captions and hooks the resize
  // handler, which lays out the left pages.
  ApplySettingsToWindow(true);
  return true;
}

void MainUnit::BuildLeftPages() {
  auto pages = ui::DockedIn<ui::TabSetArgs>(window_, ui::Dock::kLeft, 287);
  pages.onSelectionChanged = [this](int page) { OnLeftPageChosen(page); };
  leftPages_.Create(pages);
  // The pages are added in the order kRightPageOf counts on: presets, options, about, history.
  // Each "!" stands until ApplyCaptions sets the real caption.
  ui::Panel& presets = leftPages_.AddPage(L"!");
  optionsPage_.Build(leftPages_.AddPage(L"!"));
  aboutPage_.BuildAbout(leftPages_.AddPage(L"!"));
  historyPage_.Build(leftPages_.AddPage(L"!"));

  auto splitter = ui::DockedIn<ui::SplitterArgs>(window_, ui::Dock::kLeft);
  splitter.target = &leftPages_;
  splitter.minTargetSize = 100;
  splitter.minRestSize = 100;
  splitter.onMoved = [this](int width) {
    // The ratio is what lasts from a drag: OnResized works out the pane's width from it. The
    // problem strip is fitted again because the text beside the splitter now wraps at another
    // width.
    leftPaneRatio_ = LeftPaneRatio(width, window_.ClientWidth());
    FitProblemStrip();
  };
  mainSplitter_.Create(splitter);

  auto tree = ui::DockedIn<ui::TreeViewArgs>(presets, ui::Dock::kFill);
  tree.indent = 12;
  tree.marks = true;
  tree.onSelectionChanged = [this] { ShowNodeInformation(); };
  tree.onDoubleClick = [this] { ApplySelectedPreset(); };
  // PrepareContextMenu finds its node by this point, so the release of the button has to be
  // recorded before the menu opens.
  tree.onMouseUp = [this](POINT p) { lastMouseUpPoint_ = p; };
  tree.onContextMenu = [this](POINT p) { OnContextMenu(p); };
  tree.onChar = [this](wchar_t c) { return find_.OnTreeChar(c); };
  tree_.Create(tree);
  find_.Build(presets);

  auto bar = ui::DockedIn<ui::PanelArgs>(presets, ui::Dock::kBottom, 37);
  buttonBar_.Create(bar);
  auto apply = ui::DockedIn<ui::ButtonArgs>(buttonBar_, ui::Dock::kLeft, 125);
  apply.takesFocus = false;
  apply.enabled = false;
  apply.onClick = [this] { ApplySelectedPreset(); };
  applyButton_.Create(apply);
  auto reread = ui::DockedIn<ui::ButtonArgs>(buttonBar_, ui::Dock::kRight, 117);
  reread.takesFocus = false;
  reread.onClick = [this] { RereadAll(); };
  rereadButton_.Create(reread);
}

void MainUnit::BuildRightPages() {
  auto pages = ui::DockedIn<ui::TabSetArgs>(window_, ui::Dock::kFill);
  rightPages_.Create(pages);
  // Information, then licence, then help: the rp constants used to select a page must follow this
  // order.
  ui::Panel& information = rightPages_.AddPage(L"!");
  ui::Panel& eula = rightPages_.AddPage(L"!");
  aboutPage_.BuildLicenceAndHelp(eula, rightPages_.AddPage(L"!"));
  BuildInformationPanel(information);
}

void MainUnit::BuildInformationPanel(ui::Panel& page) {
  auto panel = ui::DockedIn<ui::PanelArgs>(page, ui::Dock::kBottom, 90);
  panel.backgroundColour = COLOR_3DHILIGHT;
  informationPanel_.Create(panel);

  auto bar = ui::DockedIn<ui::PanelArgs>(informationPanel_, ui::Dock::kTop, kAuthorBarHeight);
  bar.margins.top = 6;
  bar.transparent = true;
  bar.visible = false;
  authorBar_.Create(bar);
  auto caption = ui::DockedIn<ui::LabelArgs>(authorBar_, ui::Dock::kLeft);
  caption.autoWidth = true;
  caption.text = L"!";
  authorCaption_.Create(caption);
  auto name = ui::DockedIn<ui::LabelArgs>(authorBar_, ui::Dock::kFill);
  authorName_.Create(name);
  authorName_.SetOwnFont({L"Tahoma", 11, RUSSIAN_CHARSET});

  auto strip = ui::DockedIn<ui::PanelArgs>(informationPanel_, ui::Dock::kTop);
  strip.ownColour = kProblemStripColour;
  strip.padding = {kProblemStripPadding, kProblemStripPadding, kProblemStripPadding, kProblemStripPadding};
  // Stays hidden until FitProblemStrip has a text to make room for.
  strip.visible = false;
  problemStrip_.Create(strip);
  problemText_.Create(ui::DockedIn<ui::LabelArgs>(problemStrip_, ui::Dock::kFill));

  auto text = ui::DockedIn<ui::EditArgs>(informationPanel_, ui::Dock::kFill);
  text.multiLine = true;
  text.readOnly = true;
  text.border = false;
  text.horizontalScroll = false;
  text.backgroundColour = COLOR_WINDOW;
  description_.Create(text);

  auto splitter = ui::DockedIn<ui::SplitterArgs>(page, ui::Dock::kBottom);
  splitter.target = &informationPanel_;
  splitter.minTargetSize = 20;
  splitter.minRestSize = 20;
  informationSplitter_.Create(splitter);

  auto preview = ui::DockedIn<ui::PanelArgs>(page, ui::Dock::kFill);
  previewArea_.Create(preview);
}

void MainUnit::BuildMenu() {
  std::vector<ACCEL> keys;
  for (const TMenuEntry& entry : AcceleratedEntries()) {
    // The table holds virtual key codes, not characters, so Caps Lock makes no difference; Shift
    // counts where the entry asks for it.
    const BYTE flags = FVIRTKEY | (entry.shift ? FSHIFT : 0);
    keys.push_back(ACCEL{flags, entry.key, static_cast<WORD>(MenuId(entry.command))});
  }
  window_.SetAccelerators(win::OwnedAccelerators(CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()))));
}

void MainUnit::InstallEvents() {
  window_.onShown = [this] { OnShown(); };
  window_.onFirstPaint = [this] {
    painted_ = true;
    tree_.Focus();
    // Until the first paint RefreshAppliedMarks does no more than set marksPending_; the check it
    // put off starts here.
    if (marksPending_) RefreshAppliedMarks();
  };
  window_.onClose = [this] { return OnClose(); };
  window_.onMaximizeRequest = [this] { OnMaximizeRequest(); };
  window_.onKeyDown = [this](UINT vk) {
    // A key the search takes is no key of the window's own.
    const bool found = find_.OnKeyDown(vk);
    // Zero for a key the search took, so that its release is not read as one of the window's own
    // keys.
    lastKeyDown_ = found ? 0 : vk;
    return found;
  };
  window_.onKeyUp = [this](UINT vk) { return OnKeyUp(vk); };
  window_.onMenuCommand = [this](UINT id) {
    const auto command = static_cast<MenuCommand>(id - kMenuIdBase);
    // Enter on the History page shows the entry's changes and applies nothing.
    if (command == MenuCommand::kApply && leftPages_.Selected() == lpHistory)
      return historyPage_.ShowSelectedChanges();
    RunMenuCommand(command);
  };
  window_.onTimer = [this](UINT_PTR id) {
    if (id == kMarksTimer) ShowArrivedMarks();
  };
  // Controls without a help topic of their own empty the Help page.
  for (ui::Control* control : std::initializer_list<ui::Control*>{&tree_, &applyButton_, &rereadButton_,
                                                                  &leftPages_, &rightPages_, &find_.Box()}) {
    control->onMouseEnter = [this] { aboutPage_.ShowHelp(0); };
  }
}

void MainUnit::Show() {
  // startMaximized_ carries the saved state over from ApplyPlacement, which ran while the window
  // was still hidden.
  ShowWindow(window_.hwnd(), startMaximized_ ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(window_.hwnd());
}

void MainUnit::ApplySettingsToWindow(bool first) {
  if (first) {
    // The smaller start size keeps the corner of the centred window, moved
    // into the work area when that corner lies outside it.
    RECT r{}, work{};
    GetWindowRect(window_.hwnd(), &r);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(window_.hwnd(), nullptr, std::max(r.left, work.left), std::max(r.top, work.top),
                 window_.Scale(540), window_.Scale(460), SWP_NOZORDER | SWP_NOACTIVATE);
    // Hooked after the start size is set, so that change does not run OnResized; OnShown calls it
    // once the window shows.
    window_.onSize = [this] { OnResized(); };
  }
  // The Options page's fill marks the options it shows.
  RECT outer{};
  GetWindowRect(window_.hwnd(), &outer);
  optionsPage_.Fill(first, outer.bottom - outer.top);
  ApplyPlacement();
  ApplyCaptions();
}

void MainUnit::SetTopMost(bool on) {
  SetWindowPos(window_.hwnd(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainUnit::ApplyPlacement() {
  const std::wstring& saved = app_.MainSettings->Configuration.GUIRectangle;
  // A stored rectangle is itself the sign that the position is to be saved, so the option follows
  // from it.
  optionsPage_.SetSavePosition(!saved.empty());
  const TGUIRectangle rect = ParseGUIRectangle(saved);
  // Each field is judged by itself, and a refused one falls back on the window's present value. If
  // just a width of 700 is usable, the window keeps its corner and its height and becomes 700
  // wide.
  const TGUIRectangleUse use = GUIRectangleFieldsToApply(rect, kMinimumWindowSize, kMinimumWindowSize);
  RECT r{};
  GetWindowRect(window_.hwnd(), &r);
  const int left = use.Left ? rect.Left : r.left;
  const int top = use.Top ? rect.Top : r.top;
  const int width = use.Width ? rect.Width : r.right - r.left;
  const int height = use.Height ? rect.Height : r.bottom - r.top;
  SetWindowPos(window_.hwnd(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!use.Maximize) return;
  if (IsWindowVisible(window_.hwnd())) {
    ShowWindow(window_.hwnd(), SW_MAXIMIZE);
  } else {
    // Maximizing a hidden window would also show it, so the wish is kept for Show.
    startMaximized_ = true;
  }
}

void MainUnit::ApplyCaptions() {
  const TLanguage& language = app_.Language;
  leftPages_.SetPageCaption(lpPresets, language.Text(ltPresetsTab));
  leftPages_.SetPageCaption(lpOptions, language.Text(ltOptionsTab));
  leftPages_.SetPageCaption(lpAbout, language.Text(ltAboutTab));
  leftPages_.SetPageCaption(lpHistory, language.Text(ltHistoryTab));
  rightPages_.SetPageCaption(rpInformation, language.Text(ltInfoTab));
  rightPages_.SetPageCaption(rpEula, language.Text(ltEulaTab));
  rightPages_.SetPageCaption(rpHelp, language.Text(ltHelpTab));
  applyButton_.SetText(language.Text(ltApply));
  rereadButton_.SetText(language.Text(ltReread));
  authorCaption_.SetCaption(language.Text(ltInfoAuthor));
  // Fill, Kind and Location all work with this one title. After a change of language the tree
  // therefore has to be filled again, as the languageLoaded callback does right after this method.
  freePresetsTitle_ = language.FreePresetsTitle();
  find_.ApplyCaptions();
  optionsPage_.ApplyCaptions();
  aboutPage_.ApplyCaptions();
  historyPage_.ApplyCaptions();
  window_.SetText(aboutPage_.Title());
}

void MainUnit::OnShown() {
  window_.LayoutChildren();
  OnResized();
  // RereadAll comes through here as well, as the window is not shown a second time then.
  FillCatalogueTree();
}

void MainUnit::OnResized() {
  // Worked out from the ratio, not from the pane's last width, so repeated resizing adds up no
  // rounding.
  leftPages_.SetDockSize(LeftPaneWidth(window_.ClientWidth(), leftPaneRatio_));
  FitProblemStrip();
}

bool MainUnit::OnClose() {
  SaveConfiguration();
  return true;
}

void MainUnit::SaveConfiguration() {
  TWindowPlacement placement = CurrentPlacement(window_.hwnd());
  // CurrentPlacement knows nothing of the option, so the choice to save the position is added
  // here.
  placement.SavePosition = optionsPage_.SavePosition();
  SaveMainConfiguration(app_.Host, *app_.MainSettings, app_.State, placement);
}

void MainUnit::OnMaximizeRequest() {
  const TWindowPlacement p = CurrentPlacement(window_.hwnd());
  RecordMaximizedRectangle(app_.State, p.Left, p.Top, p.Width, p.Height);
}

bool MainUnit::OnKeyUp(UINT vk) {
  // The released key is judged together with the last key pressed in this window. Clearing the
  // record afterwards means that a release without a press of its own, such as one left over from
  // a dialog, is judged against 0.
  const KeyAction action = KeyReleaseAction(lastKeyDown_, vk);
  lastKeyDown_ = 0;
  switch (action) {
    case KeyAction::kApply: ApplySelectedPreset(); break;
    // By default this ends the process at once, without passing through OnClose and the saving
    // done there.
    case KeyAction::kExit: endProcess(); break;
    case KeyAction::kReread: RereadAll(); break;
    case KeyAction::kNone: break;
  }
  return false;
}

void MainUnit::OnLeftPageChosen(int page) {
  // kRightPageOf has four entries and is indexed with page, so anything outside them must stop
  // here.
  if (page < 0 || page > lpHistory) return;
  rightPages_.Select(kRightPageOf[page]);
  if (page == lpHistory) {
    historyPage_.Show();
  } else if (page == lpPresets) {
    tree_.Focus();
  } else {
    leftPages_.Page(page).Focus();
  }
}

void MainUnit::ClearTree() {
  // Stopped before the nodes go: arriving marks name presets by their index in the catalogue,
  // which means nothing once it is emptied.
  StopAppliedMarks();
  currentNode_ = nullptr;
  find_.Forget();
  catalogue_.Clear();
}

void MainUnit::FillCatalogueTree() {
  StopAppliedMarks();
  currentNode_ = nullptr;
  problems_.clear();  // the files may have changed: the check finds them again
  // The order matters: Fill makes the preset nodes, the search then takes note of the new tree,
  // and the check started last asks the search for the preset locations.
  catalogue_.Fill(lists_, freePresetsTitle_);
  find_.Refilled();
  InvalidateRect(window_.hwnd(), nullptr, TRUE);
  RefreshAppliedMarks();
}

void MainUnit::StopAppliedMarks() {
  KillTimer(window_.hwnd(), kMarksTimer);
  // The check goes first and its deliveries after it. The other way round, a mark pushed in
  // between would stay in the list and be taken for one of the next check.
  appliedCheck_.reset();
  {
    std::lock_guard lock(arrivedMarksLock_);
    arrivedMarks_.clear();
  }
  marksShown_ = 0;
}

void MainUnit::RefreshAppliedMarks() {
  StopAppliedMarks();
  // The check reads every preset again: at start it waits until the window
  // shows, so the two do not share the disk (and Wine's server) before that.
  marksPending_ = !painted_;
  if (marksPending_) return;
  // Every preset, also those a search hides; the marks shown stay until the
  // check tells otherwise.
  std::vector<TPresetLocation> presets = find_.PresetLocations();
  // The callback does no more than store the result under the lock. The tree is touched in
  // ShowArrivedMarks alone, on the window's side.
  appliedCheck_ = std::make_unique<AppliedMarksCheck>(app_, std::move(presets), [this](size_t index, bool inEffect) {
    std::lock_guard lock(arrivedMarksLock_);
    arrivedMarks_.push_back({index, inEffect});
  });
  SetTimer(window_.hwnd(), kMarksTimer, kMarksInterval, nullptr);
}

void MainUnit::ShowArrivedMarks() {
  std::vector<ArrivedMark> arrived;
  {
    std::lock_guard lock(arrivedMarksLock_);
    // The swap keeps the lock short: the check can go on delivering while the tree is being
    // updated.
    arrived.swap(arrivedMarks_);
  }
  // The check's indexes are those of the catalogue's presets, which a
  // search keeps too.
  const std::vector<CatalogueTree::PresetNode>& presets = catalogue_.PresetNodes();
  for (const ArrivedMark& mark : arrived) {
    find_.SetMarked(mark.index, mark.inEffect);
    // Problems are kept by file rather than by node, so they outlast a search that makes the tree
    // again. ShowProblems looks them up by the preset's FilePath, which must therefore match
    // location.file.
    problems_[presets[mark.index].location.file] = appliedCheck_->Problems(mark.index);
  }
  marksShown_ += arrived.size();
  // One mark is expected for each preset, so the count tells when the check is through. With 250
  // presets arriving as 100, 100 and 50, the third batch stops the timer; with no presets the
  // first tick does.
  if (marksShown_ == presets.size()) KillTimer(window_.hwnd(), kMarksTimer);
  const CatalogueTree::Node* current = catalogue_.Records(currentNode_);
  // The batch may have brought the problems of the preset on display, so its strip is made up
  // again.
  if (!arrived.empty() && current && current->preset && !tree_.IsBold(currentNode_))
    ShowProblems(current->preset.get());
}

// A null preset, or one with no entry in problems_, gives an empty text, and that takes the strip
// away.
void MainUnit::ShowProblems(const TPresetInfo* preset) {
  std::wstring text;
  if (preset) {
    if (auto found = problems_.find(preset->FilePath); found != problems_.end())
      text = ProblemStripText(found->second, preset->FilePath, app_.Language.Text(ltInfoMoreProblems));
  }
  // Batches of marks call this again and again while they arrive; without a change in text or
  // visibility the layout is left alone.
  if (text == problemText_.Text() && problemStrip_.IsVisible() == !text.empty()) return;
  problemText_.SetText(text);
  FitProblemStrip();
}

void MainUnit::FitProblemStrip() {
  int height = 0;
  if (!problemText_.Text().empty()) {
    const int padding = problemStrip_.Scale(kProblemStripPadding);
    RECT r{};
    GetClientRect(informationPanel_.hwnd(), &r);
    // The height depends on the width the text wraps at, less the padding on both sides. That is
    // why resizing the window or moving the main splitter has to fit the strip again.
    height = problemText_.TextHeight(r.right - 2 * padding) + 2 * padding;
  }
  if (height == problemStripHeight_) return;
  // The panel grows and shrinks with the strip, so the description keeps its height. From 90
  // without a strip, one of 24 gives 90 - 0 + 24 = 114, a taller one of 40 gives 114 - 24 + 40 =
  // 130, and its removal leads back to 90.
  informationPanel_.SetDockSize(informationPanel_.DockSize() - problemStripHeight_ + height);
  problemStripHeight_ = height;
  problemStrip_.SetDockSize(height);
  problemStrip_.SetVisible(height > 0);
}

// Blocks until the check is through, then shows its marks without waiting for the timer. A check
// still held back for the first paint is started as though the window had been painted.
void MainUnit::WaitForAppliedMarks() {
  if (marksPending_) {
    painted_ = true;
    RefreshAppliedMarks();
  }
  if (appliedCheck_) {
    appliedCheck_->Wait();
    ShowArrivedMarks();
  }
  ui::Window::PumpPendingMessages();
}

NodeKind MainUnit::CurrentKind() const { return catalogue_.Kind(currentNode_, freePresetsTitle_); }

// An empty selection (the tree being emptied) leaves the pane as it is.
void MainUnit::ShowNodeInformation() {
  HTREEITEM node = tree_.Selected();
  const CatalogueTree::Node* records = catalogue_.Records(node);
  if (!records) return;
  // Set after the test above, so an emptied selection leaves the old node in place along with its
  // information.
  currentNode_ = node;
  rightPages_.Select(rpInformation);
  const bool bold = tree_.IsBold(node);
  // A bold node is described by its category alone, even if its records hold a preset.
  const TNodeInformation info = NodeInformation(records->category.get(), bold ? nullptr : records->preset.get());
  applyButton_.SetEnabled(info.applyEnabled);
  authorName_.SetText(info.author);
  authorBar_.SetDockSize(authorBar_.Scale(info.authorBarHeight));
  authorBar_.SetVisible(info.authorBarVisible);
  authorCaption_.SetVisible(info.authorCaptionVisible);
  description_.SetText(info.description);
  ShowProblems(bold ? nullptr : records->preset.get());
  if (bold) {
    previewArea_.HidePreview();
    tree_.Expand(node);
    return;
  }
  previewArea_.ShowPreview(records->preset.get());
  // While the user types in the search box the selection may move with the results; the focus must
  // not be pulled away then.
  if (!find_.HasFocus()) tree_.Focus();
}

// A search made the tree again: CurrentNode follows the selection.
void MainUnit::OnFindShown(bool moved) {
  // The handle is read again even when the selection did not move, since the rebuilt tree may have
  // given the same preset a new node.
  currentNode_ = tree_.Selected();
  if (!currentNode_) {
    applyButton_.SetEnabled(false);
  } else if (moved) {
    ShowNodeInformation();
  }
}

void MainUnit::ApplySelectedPreset() {
  currentNode_ = tree_.Selected();
  const CatalogueTree::Node* records = catalogue_.Records(currentNode_);
  if (!records || tree_.IsBold(currentNode_) || applying_) return;
  // A shared pointer of its own keeps the preset alive through the run, whatever becomes of the
  // node's records meanwhile.
  const std::shared_ptr<TPresetInfo> preset = records->preset;
  // Stored before the run, so the choice is remembered even if applying does not finish.
  RememberLastPreset(app_.Host.files(), *app_.MainSettings, *preset);
  RunWithProgress([&] { ApplyPreset(app_, preset); });
  if (app_.MainSettings->Configuration.AutoClose) endProcess();
}

// Apply and Undo change what the presets find: the marks are checked again after.
void MainUnit::RunWithProgress(const std::function<void()>& change) {
  // Set without looking at its old value: callers have to test applying_ themselves before they
  // come here.
  applying_ = true;
  // A check reading what the change writes meanwhile would mark wrongly.
  StopAppliedMarks();
  // Keeps clicks and keys away from the tree and the buttons while the change runs.
  EnableWindow(window_.hwnd(), FALSE);
  ShowProgressForApply();
  change();
  CloseProgressAfterApply();
  EnableWindow(window_.hwnd(), TRUE);
  applying_ = false;
  RefreshAppliedMarks();
}

// Zero means there is nothing to undo, as for a bold node or one without a preset. The context
// menu shows its Undo entry by the same value.
uint64_t MainUnit::UndoableEntry() const {
  const CatalogueTree::Node* records = catalogue_.Records(currentNode_);
  if (!records || !records->preset || tree_.IsBold(currentNode_)) return 0;
  return LastEntryOfPreset(app_, records->preset->FilePath);
}

// Runs like an application: the progress window shows what was put back.
void MainUnit::UndoCurrentPreset() {
  const uint64_t entry = UndoableEntry();
  if (entry == 0 || applying_) return;
  RunWithProgress([&] {
    // Not forced: the History page forces an undo after the user has agreed to it, and here nobody
    // was asked.
    UndoJournalEntry(app_, std::to_wstring(entry), false, [](const std::wstring&) {});
    app_.Progress.CompleteProgress();
  });
}

void MainUnit::ShowProgressForApply() {
  // Made at the first run and used again for later ones; between runs it is hidden or, if the
  // option says so, left open.
  if (!progress_) progress_ = std::make_unique<ProgressWindow>(app_, window_.hwnd());
  progress_->ShowForApply();
}

// The "Don't close progress window" option keeps it open.
void MainUnit::CloseProgressAfterApply() {
  if (!app_.MainSettings->Configuration.ShowProgress) progress_->Hide();
}

void MainUnit::RereadAll() {
  ClearTree();
  applyButton_.SetEnabled(false);
  // Has to come before StartUp, which reads the settings again: whatever was changed in the window
  // but not saved would be lost.
  SaveConfiguration();
  StartUp(app_, args_, lists_);
  // False leaves out the start size and the hooking of onSize, which belong to the first time.
  ApplySettingsToWindow(false);
  OnShown();
}

// Rereading saves the settings first.
void MainUnit::RereadAndShowOptions() {
  RereadAll();
  leftPages_.Select(lpOptions);
  // Refilling the tree may select a preset, and that brings the information page to the front, so
  // the right side is set again too.
  rightPages_.Select(kRightPageOf[lpOptions]);
}

void MainUnit::OnContextMenu(POINT screen) {
  PrepareContextMenu();
  // Windows gives -1, -1 for a menu asked for by keyboard; it then opens at the mouse pointer.
  if (screen.x == -1 && screen.y == -1) GetCursorPos(&screen);
  // With TPM_RETURNCMD the chosen id comes back as the result instead of as a menu message, and 0
  // means the menu was dismissed.
  const UINT id = static_cast<UINT>(TrackPopupMenu(contextMenu_.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x,
                                                   screen.y, 0, window_.hwnd(), nullptr));
  if (id != 0) RunMenuCommand(static_cast<MenuCommand>(id - kMenuIdBase));
}

// The menu is made again each time with only the entries that show.
void MainUnit::PrepareContextMenu() {
  // The node under the recorded point becomes the current one, so the entries shown depend on what
  // was clicked, not on the selection. The visibility flags below run parallel to
  // kContextMenuEntries.
  currentNode_ = tree_.NodeAt(lastMouseUpPoint_);
  const MenuVisibility visible = ContextMenuVisibility(CurrentKind(), UndoableEntry() != 0);
  contextMenu_.reset(CreatePopupMenu());
  for (size_t i = 0; i < kContextMenuEntries.size(); ++i) {
    if (!visible[i]) continue;
    const TMenuEntry& entry = kContextMenuEntries[i];
    if (entry.command == MenuCommand::kNone) {
      AppendMenuW(contextMenu_.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // A fixed caption wins over the language's; the entry's text id counts just for entries
    // without one.
    const std::wstring caption = entry.fixedCaption ? entry.fixedCaption : app_.Language.MenuCaption(entry.text);
    AppendMenuW(contextMenu_.get(), MF_STRING, MenuId(entry.command), caption.c_str());
  }
}

void MainUnit::RunMenuCommand(MenuCommand command) {
  switch (command) {
    case MenuCommand::kApply: ApplySelectedPreset(); break;
    case MenuCommand::kPrePostActions: ShowPrePostActions(); break;
    case MenuCommand::kOpenFile: OpenCurrentFile(); break;
    case MenuCommand::kOpenFolder: OpenCurrentFolder(); break;
    case MenuCommand::kShowChanges: ShowChanges(); break;
    case MenuCommand::kUndo: UndoCurrentPreset(); break;
    case MenuCommand::kRecord: RecordPreset(); break;
    case MenuCommand::kEdit:
    case MenuCommand::kCreateNew:
    case MenuCommand::kNone: break;
  }
}

TNodePaths MainUnit::CurrentPaths() const {
  TNodePaths paths;
  paths.programFolder = app_.Host.programFolder;
  if (const CatalogueTree::Node* records = catalogue_.Records(currentNode_)) {
    // The category is followed without a test, so each node with records must have one. Without
    // records both paths stay empty and just the program folder is set.
    paths.categoryFolder = records->category->FolderPath;
    if (records->preset) paths.presetFile = records->preset->FilePath;
  }
  return paths;
}

void MainUnit::OpenCurrentFile() {
  if (!app_.Services.shell) return;
  const std::wstring file = FileToOpen(CurrentKind(), CurrentPaths());
  // The file is passed as the editor's arguments, where a blank would split it, hence the quotes.
  // The folder in OpenCurrentFolder is itself the thing opened and goes without.
  app_.Services.shell->ExecuteVerb(L"", app_.MainSettings->Configuration.ExternalEditor, AsArgument(file));
}

void MainUnit::OpenCurrentFolder() {
  if (!app_.Services.shell) return;
  app_.Services.shell->ExecuteVerb(L"explore", FolderToOpen(CurrentKind(), CurrentPaths()), L"");
}

void MainUnit::ShowPrePostActions() {
  const CatalogueTree::Node* records = catalogue_.Records(currentNode_);
  if (!records) return;
  // For a bold node the preset is left out, so the viewer gets the category alone.
  const TPresetInfo* preset = tree_.IsBold(currentNode_) ? nullptr : records->preset.get();
  ShowActionsViewer(window_.hwnd(), *app_.MainSettings, records->category.get(), preset);
  tree_.Focus();
}

// The dry run takes a moment on the window's thread: only one preset.
void MainUnit::ShowChanges() {
  const CatalogueTree::Node* records = catalogue_.Records(currentNode_);
  if (!records || !records->preset || applying_) return;
  HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // Checks this one preset afresh instead of using the marks' results, so it shows the state of
  // this moment.
  const TPresetCheck check = AppliedStateChecker(app_).Check(catalogue_.Location(currentNode_, freePresetsTitle_));
  SetCursor(cursor);
  if (!changesView_) changesView_ = std::make_unique<ChangesView>(window_.hwnd());
  changesView_->Show(tree_.NodeText(currentNode_), ChangesViewRtf(check));
}

// The dialog of an earlier recording is hidden by now and can go.
void MainUnit::RecordPreset() {
  const CatalogueTree::Node* records = catalogue_.Records(currentNode_);
  const NodeKind kind = CurrentKind();
  if (!records || applying_) return;
  RecordDialogArgs args{
      tree_.NodeText(currentNode_),
      RecordFolder(kind, records->category->FolderPath, app_.MainSettings->Configuration.FreePresetsDirectory),
      RecordSuggestions(app_.Host, kind, records->category, lists_), recordTempFolder};
  // An empty folder means there is nowhere to record to, and no dialog opens.
  if (args.folder.empty()) return;
  recordDialog_ = std::make_unique<RecordDialog>(app_, window_.hwnd(), std::move(args));
  recordDialog_->onRecorded = [this](const std::wstring& preset) {
    // Rereading makes the whole tree anew, so the recorded preset has to be found by its file; no
    // earlier node handle would do.
    RereadAll();
    SelectPresetFile(preset);
  };
  recordDialog_->Show();
}

void MainUnit::SelectPresetFile(const std::wstring& file) {
  // When the search has no node for the file, the selection stays as it is.
  if (HTREEITEM node = find_.ShownNode(file)) tree_.Select(node);
}

int RunMainWindow(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists lists) {
  // The unit lives in this frame for the whole message loop, which keeps the callbacks that hold
  // its address valid until the loop ends.
  MainUnit unit(app, args, std::move(lists));
  if (!unit.BuildMainWindow()) return 0;
  unit.Window().QuitOnDestroy(true);
  unit.Show();
  return ui::Window::RunMessageLoop();
}

}  // namespace zv
