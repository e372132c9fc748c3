#!/usr/bin/env bash
# batch_throughput.sh -- expressions per second of kobarin-calc --batch beside bc -l, on
# the deterministic expression lists of peer_eval.sh (plain arithmetic, and the mixed
# list where a quarter of the lines have sqrt or sin), every result checked against bc.
#
#   bench/batch_throughput.sh [-b BUILD] [-k PATH ...] [-n COUNT] [-r RUNS] [-P PEER_EVAL]
#
# Options
#   -b DIR         build folder (default: build/ of this repository)
#   -k PATH        a kobarin-calc to measure (default DIR/src/cli/kobarin-calc); may be
#                  repeated to set builds side by side ("kobarin", "kobarin2", ...)
#   -n COUNT       expressions in the list (default 2000)
#   -r RUNS        minimum timed runs per measurement (default 5)
#   -P PATH        peer_eval.sh (default: $PEER_EVAL, or ../shared/tools/peer_eval.sh
#                  beside this repository)
#
# The table is peer_eval.sh's; below it, for every set, each kobarin's expressions per
# second as a multiple of bc's (above 1.00: faster than bc). The sets "full_x20" and
# "plain_x20" are the lists repeated 20 times, where the start of the process weighs
# little. On a busy machine run it twice: the two tools are timed one after the other.
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
BUILD="$root/build"
KS=()
COUNT=2000
RUNS=5
PE="${PEER_EVAL:-$root/../shared/tools/peer_eval.sh}"
while [ $# -gt 0 ]; do
  case "$1" in
    -b) BUILD=$2; shift 2 ;;
    -k) KS+=("$2"); shift 2 ;;
    -n) COUNT=$2; shift 2 ;;
    -r) RUNS=$2; shift 2 ;;
    -P) PE=$2; shift 2 ;;
    -h | --help) sed -n '2,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "batch_throughput.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$PE" ] || { echo "batch_throughput.sh: no peer_eval.sh at $PE (use -P)" >&2; exit 2; }
[ ${#KS[@]} -gt 0 ] || KS=("$BUILD/src/cli/kobarin-calc")
tools=()
for i in "${!KS[@]}"; do
  k=$(cd "$(dirname "${KS[$i]}")" && pwd)/$(basename "${KS[$i]}")
  [ -x "$k" ] || { echo "batch_throughput.sh: $k not built" >&2; exit 2; }
  name=kobarin
  [ "$i" -gt 0 ] && name="kobarin$((i + 1))"
  tools+=(--tool "$name=$k --separator=none --batch")
done
OUT=$(mktemp -d /tmp/kobarin-batch.XXXXXX)
trap 'rm -rf "$OUT"' EXIT

echo "# bench/batch_throughput.sh: $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$PE" --no-qalc -n "$COUNT" -r "$RUNS" -o "$OUT" "${tools[@]}"
echo "# expressions per second against bc -l (x > 1: faster than bc)"
awk -F, 'NR > 1 {
    gsub(/"/, "", $1); eps[$1 "," $2] = $7; sets[$2] = 1; if ($1 != "bc") tool[$1] = 1
    check[$1 "," $2] = $10
  }
  END {
    n = split("full plain full_x20 plain_x20", order, " ")
    for (i = 1; i <= n; i++) {
      s = order[i]
      if (!(s in sets) || !(("bc," s) in eps)) continue
      line = sprintf("%-10s bc %8d/s", s, eps["bc," s])
      for (t in tool) if ((t "," s) in eps)
        line = line sprintf("   %s %8d/s = %.2f x bc", t, eps[t "," s], eps[t "," s] / eps["bc," s])
      print line
    }
  }' "$OUT/results.csv"
