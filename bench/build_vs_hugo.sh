#!/usr/bin/env bash
# Builds of generated projects beside Hugo rendering a site of the same pages,
# side by side in one run on one CPU, and the ratios of the two.
#   bench/build_vs_hugo.sh [CPU] [PAGES...]        (defaults: CPU 1, 100 1000 5000)
#   ROUNDS=3 bench/build_vs_hugo.sh 1 1000 5000    (every size three times, taking turns)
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
# ROUNDS=N runs every size N times, the sizes taking turns, and ends with the
# fastest figures of each size: on a shared machine whatever slows one run
# down then falls on every size alike, so the sizes compare.
rounds=${ROUNDS:-1}
declare -A best_full best_hugo best_touch most_touched best_tmpl best_load
row() {  # pages load full touch-seconds touch-pages template hugo
  local ratio perpage touchratio
  ratio=$(echo "$3 / $7" | bc -l)
  perpage=$(echo "1000 * $3 / $1" | bc -l)
  touchratio=$(echo "100 * $4 / $3" | bc -l)
  printf '%-6s %9.3f %9.3f %13s %9.3f %9.3f %7.2f %9.2f %8.2f%%\n' "$1" "$2" "$3" "$4 ($5)" "$6" "$7" "$ratio" \
    "$perpage" "$touchratio"
}
smaller() { [ -z "$2" ] || [ "$(echo "$1 < $2" | bc -l)" = 1 ]; }
printf '%-6s %9s %9s %9s %9s %9s %7s %9s %9s\n' pages load full touch1 template hugo ratio ms/page touch/full
for n in $(printf '%s\n' "${sizes[@]}" | sort -nu); do
  /usr/bin/python3 "$root/bench/genproject.py" --pages "$n" --out "$work/gen$n" --hugo "$work/hugo$n"
done
for ((r = 1; r <= rounds; ++r)); do
  for n in "${sizes[@]}"; do
    # Hugo first, then the studio's build, each on the same CPU.
    t0=$(now)
    taskset -c "$cpu" hugo --quiet -s "$work/hugo$n" -d "$work/hugo$n/public" >/dev/null
    t1=$(now)
    hugo_s=$(echo "$t1 - $t0" | bc -l)
    out=$(taskset -c "$cpu" "$bench" "$work/gen$n/gen.qxpr" "$work/gen$n/Gen/p0001.qxpa" "$work/gen$n/Gen/Gen.qxst")
    load=$(awk '$1=="load"{print $2}' <<<"$out")
    full=$(awk '$1=="full"{print $2}' <<<"$out")
    touch_s=$(awk '$1=="touch-page"{print $2}' <<<"$out")
    touched=$(awk '$1=="touch-page"{print $3}' <<<"$out")
    tmpl=$(awk '$1=="touch-template"{print $2}' <<<"$out")
    row "$n" "$load" "$full" "$touch_s" "$touched" "$tmpl" "$hugo_s"
    smaller "$full" "${best_full[$n]:-}" && best_full[$n]=$full
    smaller "$hugo_s" "${best_hugo[$n]:-}" && best_hugo[$n]=$hugo_s
    smaller "$touch_s" "${best_touch[$n]:-}" && best_touch[$n]=$touch_s
    smaller "$tmpl" "${best_tmpl[$n]:-}" && best_tmpl[$n]=$tmpl
    smaller "$load" "${best_load[$n]:-}" && best_load[$n]=$load
    [ "${most_touched[$n]:-0}" -ge "$touched" ] || most_touched[$n]=$touched
  done
done
if [ "$rounds" -gt 1 ]; then
  echo "fastest of $rounds rounds (touch1: the most pages any round compiled):"
  for n in $(printf '%s\n' "${sizes[@]}" | sort -nu); do
    row "$n" "${best_load[$n]}" "${best_full[$n]}" "${best_touch[$n]}" "${most_touched[$n]}" "${best_tmpl[$n]}" \
      "${best_hugo[$n]}"
  done
fi
echo "(seconds; touch1: the median of five builds after touching one page, the pages compiled in brackets;"
echo " ratio = full / hugo; load average: $(cut -d' ' -f1-3 /proc/loadavg))"
