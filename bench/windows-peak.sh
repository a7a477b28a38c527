#!/usr/bin/env bash
# Peak memory of zarvo.exe under Wine, the Windows side of whole-program.sh:
# the peak working set (PROCESS_MEMORY_COUNTERS.PeakWorkingSetSize, read by
# bench/windows/PeakWorkingSet.cpp) of `zarvo.exe /A` of an empty preset and
# of one that rewrites the document benchmarks' file, median of 3 runs each.
#   bench/windows-peak.sh [MINGW_BUILD] [BENCH_BUILD]
#     MINGW_BUILD: holds zarvo.exe (default build/mingw)
#     BENCH_BUILD: holds bench/zarvo_bench, which makes the file (default build/bench)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
mingw=$(cd "${1:-$root/build/mingw}" && pwd -P)
bench=$(cd "${2:-$root/build/bench}" && pwd -P)
for tool in "$mingw/zarvo.exe" "$bench/bench/zarvo_bench"; do
  [[ -x $tool ]] || { echo "missing $tool" >&2; exit 1; }
done
compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null || { echo "$compiler is missing (scripts/install-deps)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-winpeak-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$compiler" -O2 -municode -static -o "$work/PeakWorkingSet.exe" "$root/bench/windows/PeakWorkingSet.cpp" -lpsapi
"$bench/bench/zarvo_bench" --make-ini="$work/big.ini"
# Wine shows the Linux root as drive Z:.
windows() { printf 'Z:%s' "${1//\//\\}"; }
: >"$work/empty.zv"
printf '[iC+|%s|NoSuchSection]\r\n' "$(windows "$work/work.ini")" >"$work/rewrite.zv"

declare -A peak
for name in empty rewrite; do
  kib=()
  for ((r = 0; r < 3; r++)); do
    cp "$work/big.ini" "$work/work.ini"
    kib+=("$("$root/scripts/wine-run" "$work/PeakWorkingSet.exe" "$(windows "$mingw/zarvo.exe")" /A \
      "$(windows "$work/$name.zv")" | tr -d '\r' | tail -n 1)")
  done
  peak[$name]=$(printf '%s\n' "${kib[@]}" | sort -n | sed -n 2p)
done
cmp -s "$work/work.ini" "$work/big.ini" && { echo "zarvo.exe did not rewrite the file" >&2; exit 1; }

size=$(stat -c %s "$work/big.ini")
echo "zarvo.exe under Wine, peak working set (KiB, median of 3)"
printf '  %-10s %10s\n' empty "${peak[empty]}" rewrite "${peak[rewrite]}"
python3 -c 'import sys; print("rewrite: peak above the empty preset / file size: %.2f" % ((int(sys.argv[1]) - int(sys.argv[2])) / (int(sys.argv[3]) / 1024)))' \
  "${peak[rewrite]}" "${peak[empty]}" "$size"
