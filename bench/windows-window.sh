#!/usr/bin/env bash
# The window's figures, zarvo.exe under Wine (and Xvfb when there is no
# display):
# - the catalogue tree: filling it (CatalogueTree::Fill) beside loading the
#   same 100 categories of 100 presets without a window
#   (bench/windows/CatalogueTreeBench.cpp, on `zarvo_bench --make-catalogue`);
# - finding presets in that tree, key by key (bench/windows/CatalogueFindBench.cpp);
# - the first paint: from starting zarvo.exe on the demo catalogue to the
#   first paint of its main window, beside `zarvo.exe /A` of an empty preset
#   (bench/windows/FirstPaint.cpp);
# - the same on the 100 x 100 catalogue, beside a program that reads every
#   file of it once (bench/windows/ReadPresets.cpp), the floor.
#   bench/windows-window.sh [MINGW_BUILD] [BENCH_BUILD]
#     MINGW_BUILD: built with `scripts/build mingw -DZARVO_BENCH=ON` (default build/mingw)
#     BENCH_BUILD: holds bench/zarvo_bench (default build/bench)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
mingw=$(cd "${1:-$root/build/mingw}" && pwd -P)
bench=$(cd "${2:-$root/build/bench}" && pwd -P)
for tool in "$mingw/zarvo.exe" "$mingw/bench/zarvo_tree_bench.exe" "$mingw/bench/zarvo_find_bench.exe" \
  "$mingw/bench/zarvo_first_paint.exe" "$mingw/bench/zarvo_read_presets.exe" \
  "$bench/bench/zarvo_bench"; do
  [[ -x $tool ]] || { echo "missing $tool (scripts/build mingw -DZARVO_BENCH=ON, and the Linux bench build)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-window-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Wine shows the Linux root as drive Z:.
windows() { printf 'Z:%s' "${1//\//\\}"; }

"$bench/bench/zarvo_bench" --make-catalogue="$work/catalogue"
"$root/scripts/wine-run" "$mingw/bench/zarvo_tree_bench.exe" "$(windows "$work/catalogue")" | tr -d '\r'
"$root/scripts/wine-run" "$mingw/bench/zarvo_find_bench.exe" "$(windows "$work/catalogue")" 3 | tr -d '\r'

# The demo catalogue beside its own copy of the program, as scripts/demo lays it.
mkdir "$work/demo"
cp -r "$root/examples/." "$work/demo/"
cp "$mingw/zarvo.exe" "$work/demo/"
: >"$work/empty.zv"
"$root/scripts/wine-run" "$mingw/bench/zarvo_first_paint.exe" "$(windows "$work/demo/zarvo.exe")" \
  "\"$(windows "$work/demo/zarvo.exe")\" /A \"$(windows "$work/empty.zv")\"" | tr -d '\r'

# The big catalogue with the program beside it (its default PresetsDirectory).
cp "$mingw/zarvo.exe" "$work/catalogue/"
"$root/scripts/wine-run" "$mingw/bench/zarvo_first_paint.exe" "$(windows "$work/catalogue/zarvo.exe")" \
  "\"$(windows "$mingw/bench/zarvo_read_presets.exe")\" \"$(windows "$work/catalogue/Presets")\"" \
  "${ZARVO_BIG_RUNS:-5}" | tr -d '\r'
