#!/usr/bin/env bash
# `zarvo /snapshot` of a folder of 20,000 small distinct files (100 folders
# of 200 files, 0.5 to 4 KiB each) beside `cp -r` of the same tree: both read
# every file and write a copy of it. Each run starts without the output of
# the run before (removed in hyperfine's untimed --prepare step). Prints the
# median of each and their ratio.
#   bench/snapshot.sh [BUILD]   BUILD: a build folder holding zarvo
#                               (default build/native)
# Needs hyperfine (scripts/install-deps installs it).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
build=$(cd "${1:-$root/build/native}" && pwd -P)
zarvo=$build/zarvo
[[ -x $zarvo ]] || { echo "missing $zarvo: build it first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing (Debian package hyperfine)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zarvo-snapshot-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$work/tree" <<'EOF'
import os, random, sys
rng = random.Random(42)
for folder in range(100):
    path = os.path.join(sys.argv[1], "folder%d" % folder)
    os.makedirs(path)
    for file in range(200):
        with open(os.path.join(path, "file%d.dat" % file), "wb") as out:
            out.write(rng.randbytes(512 + rng.randrange(3584)))
EOF

names=(zarvo-snapshot cp-r)
commands=("'$zarvo' /snapshot='$work/s.snap' '$work/tree/'" "cp -r '$work/tree' '$work/copy'")
prepare="rm -rf '$work/s.snap' '$work/s.snap.files' '$work/copy'"

# The snapshot must have kept a copy of every file, or its time means nothing.
eval "$prepare"
eval "${commands[0]}" >/dev/null
kept=$(find "$work/s.snap.files" -type f | wc -l)
[[ $kept == 20000 ]] || { echo "the snapshot kept $kept copies, not 20000" >&2; exit 1; }

declare -A median
for i in "${!names[@]}"; do
  hyperfine --style none -N --warmup 1 --runs 7 --prepare "$prepare" --export-json "$work/${names[i]}.json" \
    "${commands[i]}" >"$work/hyperfine.log" 2>&1 || { cat "$work/hyperfine.log" >&2; exit 1; }
  median[${names[i]}]=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"] * 1000)' \
    "$work/${names[i]}.json")
done

echo "a tree of 20,000 small files (medians)"
for name in "${names[@]}"; do printf '  %-16s %10.1f ms\n' "$name" "${median[$name]}"; done
python3 -c 'import sys; print("  snapshot / cp -r: %.2f" % (float(sys.argv[1]) / float(sys.argv[2])))' \
  "${median[zarvo-snapshot]}" "${median[cp-r]}"
