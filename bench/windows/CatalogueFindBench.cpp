// Finding presets in the filled catalogue tree (CatalogueFind), key by key:
// a search typed one character at a time, down to no match, then taken back
// one character at a time to the whole tree. Each key is timed from the
// box's new text to the tree repainted (what the user waits for before the
// next key is taken), in CPU time of the process and on the wall clock, and
// again to the last group opened from the tree's timer (the tree complete;
// keys typed meanwhile are taken between the timer's slices).
// Cross-built with -DZARVO_BENCH=ON; bench/windows-window.sh runs it under
// Wine on the catalogue of `zarvo_bench --make-catalogue`.
//   zarvo_find_bench.exe FOLDER [ROUNDS]   FOLDER holds Presets\ (default 10 rounds)
// Prints, per key, the mean CPU time and the median wall time over the
// rounds, to the repaint and to the tree complete. Wine counts CPU time in
// ticks of 10 ms, so the mean of several rounds is what is worth reading.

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
#include "foundation/PathUtils.h"
#include "interpreter/AppContext.h"
#include "runner/StartUp.h"
#include "ui/CatalogueFind.h"
#include "ui/CatalogueTree.h"
#include "ui/win/Panel.h"
#include "ui/win/TreeView.h"
#include "ui/win/Window.h"

namespace zv {
namespace {

// Every preset's name holds "preset"; "q" is in no text of the catalogue.
constexpr wchar_t kTyped[] = L"preset 42.7 q";

double CpuMilliseconds() {
  FILETIME created{}, ended{}, kernel{}, user{};
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

// The box's texts, key by key: typed to the end, then erased to nothing.
std::vector<std::wstring> KeySteps() {
  const std::wstring typed = kTyped;
  std::vector<std::wstring> steps;
  for (size_t n = 1; n <= typed.size(); ++n) steps.push_back(typed.substr(0, n));
  for (size_t n = typed.size(); n-- > 0;) steps.push_back(typed.substr(0, n));
  return steps;
}

size_t ShownPresets(ui::TreeView& tree) {
  size_t shown = 0;
  for (HTREEITEM root = tree.FirstRoot(); root; root = tree.NextSibling(root))
    for (HTREEITEM node = tree.FirstChild(root); node; node = tree.NextSibling(node)) ++shown;
  return shown;
}

struct Window {
  ui::Window frame;
  ui::Panel page;
  ui::TreeView tree;
};

bool MakeWindow(Window& w) {
  ui::WindowArgs args;
  args.title = L"Catalogue find bench";
  args.clientWidth = 300;
  args.clientHeight = 600;
  if (!w.frame.Create(args) || !w.page.Create(ui::DockedIn<ui::PanelArgs>(w.frame, ui::Dock::kFill))) return false;
  auto tree = ui::DockedIn<ui::TreeViewArgs>(w.page, ui::Dock::kFill);
  tree.marks = true;
  return w.tree.Create(tree);
}

int Run(const std::wstring& folder, int rounds) {
  const std::wstring program = IncludeTrailingSeparator(folder);
  AppContext app(HostContext{program, program});
  app.MainSettings = LoadMainSettings(app.Host);
  TCatalogueLists lists;
  lists.CategoryFolders = ListCategoryFolders(app.Host.files(), *app.MainSettings);
  Window w;
  if (lists.CategoryFolders.empty() || !MakeWindow(w)) {
    std::fwprintf(stderr, L"no categories in %lsPresets, or no window\n", program.c_str());
    return 1;
  }
  CatalogueTree catalogue(app, w.tree);
  CatalogueFind find(app, w.tree, catalogue, {});
  find.Build(w.page);
  ShowWindow(w.frame.hwnd(), SW_SHOW);
  ui::Window::PumpPendingMessages();
  catalogue.Fill(lists, app.Language.FreePresetsTitle());
  double cpu = CpuMilliseconds();
  find.Refilled();
  std::printf("reading the filled tree: %.0f ms CPU\n", CpuMilliseconds() - cpu);
  ui::Window::PumpPendingMessages();

  // The user puts the caret in the box before typing.
  find.Box().Focus();
  ui::Window::PumpPendingMessages();
  const std::vector<std::wstring> steps = KeySteps();
  std::vector<double> cpuSum(steps.size()), completeCpuSum(steps.size());
  std::vector<std::vector<double>> wall(steps.size()), completeWall(steps.size());
  std::vector<size_t> shown(steps.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < steps.size(); ++i) {
      cpu = CpuMilliseconds();
      const auto start = bench::Clock::now();
      // The box tells its change at once; the tree paints what shows.
      find.Box().SetText(steps[i]);
      UpdateWindow(w.frame.hwnd());
      wall[i].push_back(bench::MillisecondsSince(start));
      cpuSum[i] += CpuMilliseconds() - cpu;
      do {
        ui::Window::PumpPendingMessages();
      } while (w.tree.ExpansionPending() && WaitMessage());
      completeWall[i].push_back(bench::MillisecondsSince(start));
      completeCpuSum[i] += CpuMilliseconds() - cpu;
      shown[i] = ShownPresets(w.tree);
    }
  }
  std::printf("%-16s %8s %10s %10s %14s %14s\n", "box", "presets", "CPU ms", "wall ms", "complete CPU", "complete wall");
  double worst = 0, worstComplete = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const double mean = cpuSum[i] / rounds;
    const double meanComplete = completeCpuSum[i] / rounds;
    worst = std::max(worst, mean);
    worstComplete = std::max(worstComplete, meanComplete);
    std::printf("\"%-14ls\" %8zu %10.1f %10.1f %14.1f %14.1f\n", steps[i].c_str(), shown[i], mean, bench::Median(wall[i]),
                meanComplete, bench::Median(completeWall[i]));
  }
  std::printf("slowest key: %.1f ms CPU, %.1f ms CPU to the tree complete (means of %d rounds)\n", worst,
              worstComplete, rounds);
  return 0;
}

}  // namespace
}  // namespace zv

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: zarvo_find_bench FOLDER [ROUNDS]\n", stderr);
    return 2;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  return zv::Run(argv[1], argc > 2 ? std::max(1, _wtoi(argv[2])) : 10);
}
