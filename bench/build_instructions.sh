#!/usr/bin/env bash
# Instructions the build benchmark runs on a generated project, counted by
# callgrind: the same total for the same binary and inputs whatever else the
# machine is doing, so that two versions compare without timing noise.
#   bench/build_instructions.sh [PAGES]       (default 100)
# Prints the total and the parts of a page's way through the build (load with
# the designer tree, designer tree alone, compile, unload), each in instructions
# per compiled page. Needs valgrind, python3 and the benchmarks built
# (cmake -DQX_BENCHMARKS=ON, target qx_bench_build).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pages=${1:-100}
bench=${QX_BENCH_BUILD:-$root/out/bench/qx_bench_build}
[ -x "$bench" ] || { echo "build_instructions: $bench is not built" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$root/bench/genproject.py" --pages "$pages" --out "$work/gen"
valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$bench" "$work/gen/gen.qxpr" \
  "$work/gen/Gen/p0001.qxpa" "$work/gen/Gen/Gen.qxst" >"$work/steps.txt" 2>"$work/valgrind.txt"
compiled=$(awk '{n += $3} END {print n}' "$work/steps.txt")
callgrind_annotate --inclusive=yes "$work/cg.out" 2>/dev/null >"$work/annotated.txt"
# The inclusive count of the first line naming the function (its outermost call).
# Empty when no line names it (an older build without that function).
count() { grep -F "$1" "$work/annotated.txt" | grep -v "'2" | head -1 | awk '{gsub(",", "", $1); print $1}' || true; }
total=$(grep "PROGRAM TOTALS" "$work/annotated.txt" | awk '{gsub(",", "", $1); print $1}')
printf '%-28s %15s %12s\n' part instructions per-page
line() { printf '%-28s %15s %12s\n' "$1" "$2" "$(( ${2:-0} / compiled ))"; }
line total "$total"
line "compile loop" "$(count 'qx::RunPageLoop()')"
line "load (TVPage::Reload)" "$(count 'qx::TVPage::Reload()')"
line "  model (TElementLoader)" "$(count 'qx::TElementLoader::TElementLoader(qx::TElementLoader*')"
line "  designer (TVPage::Rebuild)" "$(count 'qx::TVPage::Rebuild(bool)')"
line "compile (CompileAndWrite)" "$(count 'qx::TXSLCompiler::CompileAndWrite(int)')"
# The cache unloads through ResetPageFor, which ResetPage calls as well; older builds have ResetPage alone.
unload=$(count 'qx::TVPage::ResetPageFor(')
[ -n "$unload" ] || unload=$(count 'qx::TVPage::ResetPage()')
line "unload (TVPage::ResetPage)" "$unload"
echo "($compiled pages compiled over the builds of the benchmark: full, one-page touch, template touch and full again)"
