#!/usr/bin/env bash
# What zarvo.exe holds, by part: the bytes each source folder and each
# library puts into the loaded sections (code, constants, unwind tables,
# data), read from the linker map that the mingw build writes beside it.
#   bench/size-profile.sh [build/mingw/zarvo.map]
set -euo pipefail
map=${1:-build/mingw/zarvo.map}
cd "$(dirname "$0")/.."
# Archive members are named by file only: the folder of each source file.
folders=$(find src -name '*.cpp' | sed -E 's|^(.*)/([^/]*)$|\2.obj \1|')
awk -v folders="$folders" '
  # An input section: its name, then (on the same line or the next) its
  # address, size and the object it came from.
  function part(object,   p) {
    if (object ~ /src\//) { p = object; sub(/.*src\//, "", p); sub(/\/[^\/]*$/, "", p); return "src/" p }
    if (object ~ /libzarvo_(core|ui)\.a/) { p = object; sub(/.*\(/, "", p); sub(/\)$/, "", p); return folder[p] }
    if (object ~ /libstdc\+\+/) return "libstdc++"
    if (object ~ /libgcc|libwinpthread/) return "libgcc, winpthread"
    if (object ~ /dll|lib(kernel32|user32|gdi32|advapi32|shell32|ole32|comctl32|comdlg32|shlwapi|version|windowscodecs|msvcrt|ucrt)/) return "import stubs"
    return "C runtime (mingw)"
  }
  function hex(text,   i, n) {
    n = 0
    for (i = 3; i <= length(text); i++) n = n * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
    return n
  }
  function add(name, size, object) {
    if (name ~ /^\.(text|rdata|xdata|pdata|data|tls|CRT|rsrc)/ && size > 0) { bytes[part(object)] += size; total += size }
  }
  BEGIN { n = split(folders, pair, "\n"); for (i = 1; i <= n; i++) { split(pair[i], f, " "); folder[f[1]] = f[2] } }
  # Sections the linker dropped are listed first, before the memory map.
  /^Linker script and memory map/ { mapped = 1 }
  !mapped { next }
  /^ \.[a-zA-Z]/ && NF == 4 && $2 ~ /^0x/ { add($1, hex($3), $4); next }
  /^ \.[a-zA-Z]/ && NF == 1 { pending = $1; next }
  pending != "" && NF == 3 && $1 ~ /^0x/ { add(pending, hex($2), $3) }
  { pending = "" }
  END {
    for (p in bytes) printf "%9d  %s\n", bytes[p], p | "sort -rn"
    close("sort -rn")
    printf "%9d  total\n", total
  }' "$map"
