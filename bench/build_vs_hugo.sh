#!/usr/bin/env bash
# Builds of generated projects beside Hugo rendering a site of the same pages,
# interleaved on one CPU, and the ratios of their medians.
#   bench/build_vs_hugo.sh [CPU] [PAGES...]          (defaults: CPU 1, 100 1000 5000)
#   ROUNDS=7 bench/build_vs_hugo.sh 1 1000 5000      (rounds, default 5)
#   BEFORE=/tmp/old/qx_bench_build bench/build_vs_hugo.sh 1   (an older build benchmark beside)
# Every round runs each size once with each program, the sizes and the
# programs taking turns, so that whatever else loads the machine falls on all
# of them alike; the figures are the medians of the rounds, and the ratio is
# the median of our full build over the median of Hugo's. The first round
# also checks that Hugo's site has the pages of our build and, page by page,
# the same links in the same order.
# Needs: the benchmarks built (cmake -DQX_BENCHMARKS=ON, target qx_bench_build),
# the packages of bench/packages.txt (Debian's hugo) and python3.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cpu=${1:-1}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000 5000)
bench=${QX_BENCH_BUILD:-$root/out/bench/qx_bench_build}
before=${BEFORE:-}
rounds=${ROUNDS:-5}
[ -x "$bench" ] || { echo "build_vs_hugo: $bench is not built" >&2; exit 2; }
[ -z "$before" ] || [ -x "$before" ] || { echo "build_vs_hugo: $before is not a program" >&2; exit 2; }
command -v hugo >/dev/null || { echo "build_vs_hugo: hugo is not installed (apt-get install hugo)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
for n in $(printf '%s\n' "${sizes[@]}" | sort -nu); do
  /usr/bin/python3 "$root/bench/genproject.py" --pages "$n" --out "$work/gen$n" --hugo "$work/hugo$n"
done

# One line per measurement: size, program, step, seconds, pages compiled.
results=$work/results.txt
: >"$results"
hugo_run() {
  rm -rf "$work/hugo$1/public"
  local t0 t1
  t0=$(now)
  taskset -c "$cpu" hugo --quiet -s "$work/hugo$1" -d "$work/hugo$1/public" >/dev/null
  t1=$(now)
  echo "$1 hugo full $(echo "$t1 - $t0" | bc -l) $1" >>"$results"
}
ours_run() {  # size, program name, binary, keep the build folder (1)
  local out
  out=$(QX_BENCH_KEEP=${4:-0} taskset -c "$cpu" "$3" "$work/gen$1/gen.qxpr" "$work/gen$1/Gen/p0001.qxpa" \
    "$work/gen$1/Gen/Gen.qxst" 2>"$work/stderr.txt")
  awk -v n="$1" -v p="$2" '{print n, p, $1, $2, $3}' <<<"$out" >>"$results"
}
# The pages of our build and of Hugo's site, and each page's links in order.
check_output() {  # size, our kept build folder
  /usr/bin/python3 - "$2/builds/webapps/gen" "$work/hugo$1/public" <<'EOF'
import os, re, sys
ours, hugo = sys.argv[1], sys.argv[2]
ours_pages = sorted(f[:-5] for f in os.listdir(ours) if re.fullmatch(r"p\d+\.html", f))
hugo_pages = sorted(d for d in os.listdir(hugo) if re.fullmatch(r"p\d+", d))
if ours_pages != hugo_pages:
    sys.exit("build_vs_hugo: the two sites have different pages")
for page in ours_pages:
    a = re.findall(r"pg=/(p\d+)", open(os.path.join(ours, page + ".html"), encoding="utf-8").read())
    b = re.findall(r'href="/(p\d+)/"', open(os.path.join(hugo, page, "index.html"), encoding="utf-8").read())
    if a != b:
        sys.exit("build_vs_hugo: page %s links to %s in our build, to %s in Hugo's" % (page, a, b))
print("%d pages, the same links page by page" % len(ours_pages))
EOF
}

programs=(hugo ours)
[ -z "$before" ] || programs+=(before)
for ((r = 1; r <= rounds; ++r)); do
  for n in "${sizes[@]}"; do
    # The programs take turns at going first.
    count=${#programs[@]}
    for ((k = 0; k < count; ++k)); do
      program=${programs[$(((k + r) % count))]}
      case $program in
        hugo) hugo_run "$n" ;;
        ours)
          if [ "$r" = 1 ]; then
            ours_run "$n" ours "$bench" 1
            kept=$(sed -n 's/^build folder kept in //p' "$work/stderr.txt")
            [ -n "$kept" ] || { echo "build_vs_hugo: the build benchmark kept no folder" >&2; exit 1; }
          else
            ours_run "$n" ours "$bench"
          fi
          ;;
        before) ours_run "$n" before "$before" ;;
      esac
    done
    if [ "$r" = 1 ]; then
      echo "$n pages: $(check_output "$n" "$kept")"
      rm -rf "$kept"
    fi
  done
done

/usr/bin/python3 - "$results" "$rounds" "${programs[@]}" <<'EOF'
import statistics, sys
from collections import defaultdict
rows = [line.split() for line in open(sys.argv[1])]
rounds, programs = sys.argv[2], sys.argv[3:]
seconds, compiled = defaultdict(list), defaultdict(int)
for n, program, step, s, pages in rows:
    seconds[int(n), program, step].append(float(s))
    compiled[int(n), program, step] = max(compiled[int(n), program, step], int(pages))
med = lambda key: statistics.median(seconds[key]) if seconds[key] else float("nan")
print("medians of %s rounds, seconds (pages compiled in brackets)" % rounds)
print("%-6s %-7s %8s %8s %14s %14s %8s %7s %8s %9s %10s" % ("pages", "program", "load", "full", "touch1", "template",
      "hugo", "ratio", "ms/page", "tmpl/full", "tmpl/again"))
for n in sorted({int(r[0]) for r in rows}):
    hugo = med((n, "hugo", "full"))
    for program in [p for p in programs if p != "hugo"]:
        full = med((n, program, "full"))
        print("%-6d %-7s %8.3f %8.3f %14s %14s %8.3f %7.2f %8.3f %9.2f %10.2f" % (
            n, program, med((n, program, "load")), full,
            "%.3f (%d)" % (med((n, program, "touch-page")), compiled[n, program, "touch-page"]),
            "%.3f (%d)" % (med((n, program, "touch-template")), compiled[n, program, "touch-template"]),
            hugo, full / hugo, 1000 * full / n, med((n, program, "touch-template")) / full,
            med((n, program, "touch-template")) / med((n, program, "full-again"))))
EOF
echo "(ratio = full / hugo; touch1: the median of five builds after touching one page;"
echo " tmpl/again: the template touch over the full build that follows it in the same process;"
echo " load average at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
