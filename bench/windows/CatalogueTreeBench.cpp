// Filling the catalogue tree (CatalogueTree::Fill: every category and preset
// loaded and a node made for each) beside loading the same catalogue without
// a window, one after the other in each round. Cross-built with
// -DZARVO_BENCH=ON; bench/windows-tree.sh runs it under Wine on the catalogue
// of `zarvo_bench --make-catalogue`.
//   zarvo_tree_bench.exe FOLDER [ROUNDS]   FOLDER holds Presets\ (default 7 rounds)
// Prints the median of each in milliseconds and their ratio.

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "config/Catalogue.h"
#include "config/MainConfiguration.h"
#include "interpreter/AppContext.h"
#include "runner/StartUp.h"
#include "foundation/PathUtils.h"
#include "ui/CatalogueTree.h"
#include "ui/win/TreeView.h"
#include "ui/win/Window.h"

namespace zv {
namespace {

using bench::Clock;
using bench::Median;
using bench::MillisecondsSince;

// What Fill reads, without a window: every category and its presets.
size_t LoadCatalogue(AppContext& app, const TCatalogueLists& lists) {
  size_t presets = 0;
  for (const std::wstring& folder : lists.CategoryFolders)
    presets += ListPresetFiles(app.Host, LoadCategory(app.Host, folder, app.MainSettings)).size();
  return presets;
}

int Run(const std::wstring& folder, int rounds) {
  const std::wstring program = IncludeTrailingSeparator(folder);
  AppContext app(HostContext{program, program});
  app.MainSettings = LoadMainSettings(app.Host);
  TCatalogueLists lists;
  lists.CategoryFolders = ListCategoryFolders(app.Host.files(), *app.MainSettings);
  if (lists.CategoryFolders.empty()) {
    std::fwprintf(stderr, L"no categories in %lsPresets\n", program.c_str());
    return 1;
  }

  ui::WindowArgs windowArgs;
  windowArgs.title = L"Catalogue tree bench";
  windowArgs.clientWidth = 300;
  windowArgs.clientHeight = 600;
  ui::Window window;
  if (!window.Create(windowArgs)) return 1;
  ui::TreeView tree;
  if (!tree.Create(ui::DockedIn<ui::TreeViewArgs>(window, ui::Dock::kFill))) return 1;
  ShowWindow(window.hwnd(), SW_SHOW);
  ui::Window::PumpPendingMessages();
  CatalogueTree catalogue(app, tree);

  std::vector<double> load, fill;
  size_t presets = 0;
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    presets = LoadCatalogue(app, lists);
    load.push_back(MillisecondsSince(start));
    start = Clock::now();
    catalogue.Fill(lists, app.Language.FreePresetsTitle());
    fill.push_back(MillisecondsSince(start));
    // The repaint the fill asked for, outside the timing.
    ui::Window::PumpPendingMessages();
  }
  std::printf("%zu categories, %zu presets, median of %d rounds\n", lists.CategoryFolders.size(), presets, rounds);
  std::printf("load without a window  %8.1f ms\n", Median(load));
  std::printf("fill the tree          %8.1f ms\n", Median(fill));
  std::printf("fill / load            %8.2f\n", Median(fill) / Median(load));
  return 0;
}

}  // namespace
}  // namespace zv

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: zarvo_tree_bench FOLDER [ROUNDS]\n", stderr);
    return 2;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  return zv::Run(argv[1], argc > 2 ? std::max(1, _wtoi(argv[2])) : 7);
}
