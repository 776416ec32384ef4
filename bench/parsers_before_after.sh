#!/usr/bin/env bash
# The parser benchmarks of two builds in turn on one CPU: the DOM beside
# pugixml (qx_bench_xmleditor DomAlternated), the Unicode SAX parser beside
# libxml2 from bytes and with escape checks (qx_bench_unisax Alternated) and
# the 8-bit SAX parser beside libxml2 (qx_bench_saxparser Alternated/50).
# Each program runs ROUNDS times (default 3), the two builds taking turns;
# printed are the medians of the rounds.
#   bench/parsers_before_after.sh OLD_BENCH_DIR [CPU]
# OLD_BENCH_DIR holds the same benchmarks built from an older version (with
# these benchmark sources); the new ones are out/bench, or NEW_BENCH_DIR.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
old=${1:?usage: parsers_before_after.sh OLD_BENCH_DIR [CPU]}
cpu=${2:-1}
new=${NEW_BENCH_DIR:-$root/out/bench}
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# program, filter, counters to keep
runs=("qx_bench_xmleditor DomAlternated/50 own_ms,own_free_ms,pugixml_ms,own_per_pugixml,free_per_parse"
  "qx_bench_xmleditor OurDom/50 heldMB,rssGrowthMB"
  "qx_bench_xmleditor Pugixml/50 heldMB,rssGrowthMB"
  "qx_bench_unisax Alternated/0 own_ms,libxml2_ms,own_per_libxml2"
  "qx_bench_unisax Alternated/1 own_ms,libxml2_ms,own_per_libxml2"
  "qx_bench_saxparser Alternated/50 own_ms,libxml2_ms,own_per_libxml2")
for ((r = 1; r <= rounds; ++r)); do
  for run in "${runs[@]}"; do
    read -r program filter keep <<<"$run"
    for build in $([ $((r % 2)) = 1 ] && echo "new old" || echo "old new"); do
      dir=$([ "$build" = new ] && echo "$new" || echo "$old")
      taskset -c "$cpu" "$dir/$program" --benchmark_filter="^$filter" --benchmark_format=csv 2>/dev/null |
        /usr/bin/python3 -c '
import csv, sys
build, name, keep = sys.argv[1], sys.argv[2], sys.argv[3].split(",")
rows = list(csv.reader(sys.stdin))
header = next(i for i, r in enumerate(rows) if r and r[0] == "name")
cols = rows[header]
for r in rows[header + 1:]:
    if r and r[0].startswith(name):
        for k in keep:
            print(build, name, k, r[cols.index(k)])
' "$build" "$filter" "$keep" >>"$work/results.txt"
    done
  done
done
/usr/bin/python3 - "$work/results.txt" "$rounds" <<'EOF'
import statistics, sys
from collections import defaultdict
values = defaultdict(list)
for line in open(sys.argv[1]):
    build, name, key, value = line.split()
    values[name, key, build].append(float(value))
print("medians of %s rounds" % sys.argv[2])
print("%-18s %-16s %10s %10s" % ("benchmark", "counter", "before", "after"))
for name, key in dict.fromkeys((n, k) for n, k, _ in values):
    before, after = values[name, key, "old"], values[name, key, "new"]
    print("%-18s %-16s %10.3f %10.3f" % (name, key, statistics.median(before), statistics.median(after)))
EOF
