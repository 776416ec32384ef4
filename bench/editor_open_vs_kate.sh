#!/usr/bin/env bash
# Opens one generated XML file in qxedit and in Kate, side by side in one run:
# each program alone, pinned to the same CPU, on a virtual display. With
# "fresh" settings every start gets a new settings folder, as on a first start
# (Kate then also builds its caches of services and plugins); with "warm" each
# program keeps one settings folder over the runs, filled by a start before the
# first run that is not counted, as for a user who has started it before. For
# each it prints the seconds from start until the
# program is idle (its CPU time stops growing for a while), its resident
# memory then and the CPU time it used, and the ratios of qxedit to Kate (the
# CPU times compare even on a loaded machine, where the wall times wander).
# Several runs, each program first in every other one, and the median of each
# ratio; the load average is printed with them, since it moves the wall times.
#   bench/editor_open_vs_kate.sh [megabytes=50] [build folder=out] [runs=3] [settings=fresh|warm]
# Needs xvfb-run and kate (Debian's packages); the file comes from
# qx_bench_xmleditor --write. Without kate it measures qxedit alone and says so.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mb=${1:-50}
out=${2:-$root/out}
runs=${3:-3}
settings=${4:-fresh}
case $settings in
  fresh | warm) ;;
  *) echo "settings: fresh or warm, not \"$settings\"" >&2; exit 2 ;;
esac
cpu=${QX_BENCH_CPU:-1}
quiet_s=2  # CPU time unchanged this long counts as idle

if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/big.xml"
"$out/bench/qx_bench_xmleditor" --write "$mb" "$file"

ticks=$(getconf CLK_TCK)
# measure <label> <command...>: prints "label seconds rssMB"
measure() {
  local label=$1
  shift
  # a settings folder of its own for every run, or one for all of this program's
  local home
  if [ "$settings" = warm ]; then
    home="$work/home-$label"
    mkdir -p "$home"
  else
    home=$(mktemp -d "$work/home-$label.XXXXXX")
  fi
  local start now last_cpu=-1 last_change cpu_now rss=0
  start=$(date +%s.%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    taskset -c "$cpu" "$@" >"$work/$label.log" 2>&1 &
  local pid=$!
  last_change=$start
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    now=$(date +%s.%N)
    # utime + stime of the process, fields 14 and 15 of its stat line
    cpu_now=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo -1)
    if [ "$cpu_now" != "$last_cpu" ]; then
      last_cpu=$cpu_now
      last_change=$now
      rss=$(awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status" 2>/dev/null || echo 0)
    elif awk -v n="$now" -v c="$last_change" -v q="$quiet_s" 'BEGIN {exit !(n - c >= q)}'; then
      break
    fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v l="$label" -v s="$start" -v c="$last_change" -v r="$rss" -v t="$ticks" -v u="$last_cpu" \
    'BEGIN {printf "%-8s %7.2f s %7d MB %7.2f s-cpu\n", l, c - s, r, u / t}'
}

echo "file: $mb MB, CPU $cpu, $runs runs, $settings settings"
if ! command -v kate >/dev/null; then
  echo "kate is not installed: qxedit alone, no ratios"
  for ((run = 1; run <= runs; ++run)); do
    echo "run $run, load average $(cut -d' ' -f1-3 /proc/loadavg)"
    measure qxedit "$out/xmleditor/qxedit" "$file"
  done
  exit 0
fi
if [ "$settings" = warm ]; then
  echo "warming up (not counted)"
  measure qxedit "$out/xmleditor/qxedit" "$file" >/dev/null
  measure kate kate -n "$file" >/dev/null
fi
ratios=$work/ratios
for ((run = 1; run <= runs; ++run)); do
  echo "run $run, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  if ((run % 2)); then
    q=$(measure qxedit "$out/xmleditor/qxedit" "$file")
    k=$(measure kate kate -n "$file")
  else
    k=$(measure kate kate -n "$file")
    q=$(measure qxedit "$out/xmleditor/qxedit" "$file")
  fi
  echo "$q"
  echo "$k"
  awk -v q="$q" -v k="$k" 'BEGIN {
    split(q, a, " +"); split(k, b, " +");
    printf "qxedit / kate: time %.2f, memory %.2f, CPU time %.2f\n", a[2] / b[2], a[4] / b[4], a[6] / b[6] }' |
    tee -a "$ratios"
done
if ((runs > 1)); then
  # median of each ratio over the runs
  for field in 5 7 10; do
    awk -v f=$field '{ gsub(",", ""); print $f }' "$ratios" | sort -g |
      awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
  done | paste -sd' ' | awk '{ printf "median: time %.2f, memory %.2f, CPU time %.2f\n", $1, $2, $3 }'
fi
