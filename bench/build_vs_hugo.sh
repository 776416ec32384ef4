#!/usr/bin/env bash
# Builds of generated projects beside Hugo rendering a site of the same pages,
# side by side in one run on one CPU, and the ratios of the two.
#   bench/build_vs_hugo.sh [CPU] [PAGES...]        (defaults: CPU 1, 100 1000 5000)
# Needs: the benchmarks built (cmake -DQX_BENCHMARKS=ON, target qx_bench_build),
# the packages of bench/packages.txt
# (Debian's hugo) and python3.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cpu=${1:-1}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000 5000)
bench=${QX_BENCH_BUILD:-$root/out/bench/qx_bench_build}
[ -x "$bench" ] || { echo "build_vs_hugo: $bench is not built" >&2; exit 2; }
command -v hugo >/dev/null || { echo "build_vs_hugo: hugo is not installed (apt-get install hugo)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
printf '%-6s %9s %9s %9s %9s %9s %7s %9s %9s\n' pages load full touch1 template hugo ratio ms/page touch/full
for n in "${sizes[@]}"; do
  /usr/bin/python3 "$root/bench/genproject.py" --pages "$n" --out "$work/gen$n" --hugo "$work/hugo$n"
  # Hugo first, then the studio's build, each on the same CPU.
  t0=$(now)
  taskset -c "$cpu" hugo --quiet -s "$work/hugo$n" -d "$work/hugo$n/public" >/dev/null
  t1=$(now)
  hugo_s=$(echo "$t1 - $t0" | bc -l)
  out=$(taskset -c "$cpu" "$bench" "$work/gen$n/gen.qxpr" "$work/gen$n/Gen/p0001.qxpa" "$work/gen$n/Gen/Gen.qxst")
  load=$(awk '$1=="load"{print $2}' <<<"$out")
  full=$(awk '$1=="full"{print $2}' <<<"$out")
  page=$(awk '$1=="touch-page"{print $2 " (" $3 ")"}' <<<"$out")
  tmpl=$(awk '$1=="touch-template"{print $2}' <<<"$out")
  ratio=$(echo "$full / $hugo_s" | bc -l)
  perpage=$(echo "1000 * $full / $n" | bc -l)
  touchratio=$(echo "100 * $(awk '$1=="touch-page"{print $2}' <<<"$out") / $full" | bc -l)
  printf '%-6s %9.3f %9.3f %13s %9.3f %9.3f %7.2f %9.2f %8.2f%%\n' "$n" "$load" "$full" "$page" "$tmpl" "$hugo_s" \
    "$ratio" "$perpage" "$touchratio"
done
echo "(seconds; touch1 shows the pages compiled in brackets; ratio = full / hugo; load average: $(cut -d' ' -f1-3 /proc/loadavg))"
