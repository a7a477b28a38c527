#!/usr/bin/env bash
# The whole program on the document benchmarks' file (100,000 lines, 3.8 MB,
# made by zarvo_bench --make-ini): `zarvo /A` of an empty preset, of one that
# rewrites the file, one that sets one key (with the normalising save and
# with KeepLayout=1, the save that keeps the layout), one that sets 1,000 keys (one
# `im` section in line form, one key in each of 1,000 sections), the same as
# a dry run (`/dry`: nothing written, the diff of the file printed) and one
# that adds 200,000 new keys to one section; beside `crudini --set` for the one
# key, `crudini --merge` for the 1,000, inih parsing the file and SimpleIni
# loading and saving it (each once in a process of zarvo_bench). Every run
# starts from a fresh copy of the file. Prints the median time of each, the
# peak memory (maximum resident set, median of 5 runs) of the rewrite, the
# empty preset and the other libraries, and the ratios.
#   bench/whole-program.sh [BUILD]   BUILD: a build with -DZARVO_BENCH=ON
#                                    (default build/bench)
# Uses hyperfine when it is there, else a plain loop.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
build=$(cd "${1:-$root/build/bench}" && pwd -P)
zarvo=$build/zarvo
make_ini=$build/bench/zarvo_bench
for tool in "$zarvo" "$make_ini"; do
  [[ -x $tool ]] || { echo "missing $tool: build with -DZARVO_BENCH=ON first" >&2; exit 1; }
done
command -v crudini >/dev/null || { echo "crudini is missing (Debian package crudini)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-whole-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$make_ini" --make-ini="$work/big.ini"
target=$work/work.ini

# The presets, and the same 1,000 keys as an INI file for crudini --merge.
: >"$work/empty.zv"
printf '[iC+|%s|NoSuchSection]\n' "$target" >"$work/rewrite.zv"
printf '[im|%s|Module0500]\nkey042=new value\n' "$target" >"$work/one.zv"
printf '[Configuration]\nKeepLayout=1\n\n[im|%s|Module0500]\nkey042=new value\n' "$target" >"$work/one-kept.zv"
{
  printf '[im|%s]\n' "$target"
  for ((s = 0; s < 1000; s++)); do printf 'Module%04d]key%03d=new value %d\n' $s $((s * 37 % 100)) $s; done
} >"$work/thousand.zv"
for ((s = 0; s < 1000; s++)); do printf '[Module%04d]\nkey%03d=new value %d\n' $s $((s * 37 % 100)) $s; done \
  >"$work/thousand.ini"
{
  printf '[im|%s|Module0000]\n' "$target"
  seq -f 'new%06g=new value' 0 199999
} >"$work/many.zv"

names=(zarvo-empty zarvo-rewrite inih-parse simpleini-load-save zarvo-set-1 crudini-set-1 zarvo-set-1000
  zarvo-dry-1000 crudini-merge-1000 zarvo-add-200000 zarvo-kept-set-1)
commands=(
  "'$zarvo' /A '$work/empty.zv'"
  "'$zarvo' /A '$work/rewrite.zv'"
  "'$make_ini' '--inih-parse=$target'"
  "'$make_ini' '--simpleini-load-save=$target'"
  "'$zarvo' /A '$work/one.zv'"
  "crudini --set '$target' Module0500 key042 'new value'"
  "'$zarvo' /A '$work/thousand.zv'"
  "'$zarvo' /dry /A '$work/thousand.zv'"
  "crudini --merge '$target' <'$work/thousand.ini'"
  "'$zarvo' /A '$work/many.zv'"
  "'$zarvo' /A '$work/one-kept.zv'"
)
prepare="cp '$work/big.ini' '$target'"

# Each command must really change the file, or its time means nothing.
for i in "${!names[@]}"; do
  [[ ${names[i]} == *-set-* || ${names[i]} == *-merge-* || ${names[i]} == *-add-* ]] || continue
  eval "$prepare"
  eval "${commands[i]}" >/dev/null
  grep -q "new value" "$target" || { echo "${names[i]} changed nothing" >&2; exit 1; }
done
eval "$prepare"
eval "${commands[1]}"
cmp -s "$target" "$work/big.ini" && { echo "zarvo-rewrite did not rewrite the file" >&2; exit 1; }
# The save that keeps the layout changes the one line and nothing else.
eval "$prepare"
eval "${commands[10]}"
changed=$(diff "$work/big.ini" "$target" | grep -c '^[<>]' || true)
[[ $changed == 2 ]] || { echo "zarvo-kept-set-1 changed $((changed / 2)) lines, not 1" >&2; exit 1; }
# The dry run leaves the file alone and prints a hunk for each key.
eval "$prepare"
hunks=$(eval "${commands[7]}" | grep -c '^+key.*=new value' || true)
cmp -s "$target" "$work/big.ini" || { echo "zarvo-dry-1000 changed the file" >&2; exit 1; }
[[ $hunks == 1000 ]] || { echo "zarvo-dry-1000 showed $hunks changed keys, not 1000" >&2; exit 1; }

# Peak memory in KiB: the median of 5 runs, each on a fresh copy.
declare -A peak
for i in 0 1 2 3 6 7; do
  kib=()
  for ((r = 0; r < 5; r++)); do
    eval "$prepare"
    kib+=("$(eval "/usr/bin/time -f %M ${commands[i]}" 2>&1 >/dev/null | tail -n 1)")
  done
  peak[${names[i]}]=$(printf '%s\n' "${kib[@]}" | sort -n | sed -n 3p)
done

declare -A median
if command -v hyperfine >/dev/null; then
  for i in "${!names[@]}"; do
    runs=(--warmup 3 --min-runs 20)
    [[ ${names[i]} == crudini* || ${names[i]} == *-add-* ]] && runs=(--warmup 1 --runs 5)
    # Without a shell in between, except where the command needs one for "<".
    [[ ${commands[i]} == *"<"* ]] || runs+=(-N)
    # Its warnings about outliers on a busy machine would bury the table.
    if ! hyperfine --style none "${runs[@]}" --prepare "$prepare" --export-json "$work/${names[i]}.json" \
      "${commands[i]}" >"$work/hyperfine.log" 2>&1; then
      cat "$work/hyperfine.log" >&2
      exit 1
    fi
    median[${names[i]}]=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"] * 1000)' \
      "$work/${names[i]}.json")
  done
else
  for i in "${!names[@]}"; do
    runs=21
    [[ ${names[i]} == crudini* || ${names[i]} == *-add-* ]] && runs=5
    times=()
    for ((r = 0; r < runs; r++)); do
      eval "$prepare"
      start=$(date +%s%N)
      eval "${commands[i]}" >/dev/null
      times+=($((($(date +%s%N) - start) / 1000)))
    done
    median[${names[i]}]=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)] / 1000}')
  done
fi

size=$(stat -c %s "$work/big.ini")
echo "whole program on a 100,000-line INI file of $((size / 1024)) KiB (medians)"
printf '  %-20s %10s %12s\n' "" "time, ms" "peak, KiB"
for name in "${names[@]}"; do printf '  %-20s %10.1f %12s\n' "$name" "${median[$name]}" "${peak[$name]:-}"; done
ratio() { python3 -c 'import sys; print("%.2f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }
echo "rewrite: peak above the empty preset / file size:  $(ratio $((peak[zarvo-rewrite] - peak[zarvo-empty])) $((size / 1024)))"
echo "rewrite / inih's parse alone, time:              $(ratio "${median[zarvo-rewrite]}" "${median[inih-parse]}")"
echo "crudini --set   / zarvo, one key:                $(ratio "${median[crudini-set-1]}" "${median[zarvo-set-1]}")x"
echo "crudini --merge / zarvo, 1,000 keys:             $(ratio "${median[crudini-merge-1000]}" "${median[zarvo-set-1000]}")x"
echo "KeepLayout=1 / normalising save, one key:      $(ratio "${median[zarvo-kept-set-1]}" "${median[zarvo-set-1]}")x"
echo "/dry / the real run, 1,000 keys:                 $(ratio "${median[zarvo-dry-1000]}" "${median[zarvo-set-1000]}")x"
