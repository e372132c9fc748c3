#!/usr/bin/env bash
# batch_throughput.sh -- expressions per second of kobarin-calc --batch beside bc -l, on
# the deterministic expression lists of peer_eval.sh (plain arithmetic, and the mixed
# list where a quarter of the lines have sqrt or sin), every result checked against bc.
#
#   bench/batch_throughput.sh [-b BUILD] [-k PATH ...] [-n COUNT] [-r RUNS] [-a ROUNDS]
#                             [-P PEER_EVAL]
#
# Options
#   -b DIR         build folder (default: build/ of this repository)
#   -k PATH        a kobarin-calc to measure (default DIR/src/cli/kobarin-calc); may be
#                  repeated to set builds side by side ("kobarin", "kobarin2", ...)
#   -n COUNT       expressions in the list (default 2000)
#   -r RUNS        minimum timed runs per measurement of peer_eval.sh (default 5)
#   -a ROUNDS      rounds of the side-by-side timing below (default 21)
#   -P PATH        peer_eval.sh (default: $PEER_EVAL, or the first */tools/peer_eval.sh
#                  in the folder that holds this repository)
#
# First peer_eval.sh's table, with its check of every result against bc. Then the same
# four sets timed side by side: in every round each program runs once on each set, one
# after the other, so that the load of a busy machine falls on all alike; shown are the
# medians and the expressions per second as a multiple of bc's (above 1.00: faster than
# bc). "plain" and "full" run once through (the start of the process weighs most),
# "plain_x20" and "full_x20" are the lists repeated 20 times.
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
BUILD="$root/build"
KS=()
COUNT=2000
RUNS=5
ROUNDS=21
PE="${PEER_EVAL:-}"
if [ -z "$PE" ]; then
  for candidate in "$root"/../*/tools/peer_eval.sh; do
    [ -x "$candidate" ] && { PE=$candidate; break; }
  done
fi
while [ $# -gt 0 ]; do
  case "$1" in
    -b) BUILD=$2; shift 2 ;;
    -k) KS+=("$2"); shift 2 ;;
    -n) COUNT=$2; shift 2 ;;
    -r) RUNS=$2; shift 2 ;;
    -a) ROUNDS=$2; shift 2 ;;
    -P) PE=$2; shift 2 ;;
    -h | --help) sed -n '2,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "batch_throughput.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$PE" ] || { echo "batch_throughput.sh: no peer_eval.sh at $PE (use -P)" >&2; exit 2; }
[ ${#KS[@]} -gt 0 ] || KS=("$BUILD/src/cli/kobarin-calc")
tools=()
names=(bc)
cmds=("bc -l")
for i in "${!KS[@]}"; do
  k=$(cd "$(dirname "${KS[$i]}")" && pwd)/$(basename "${KS[$i]}")
  [ -x "$k" ] || { echo "batch_throughput.sh: $k not built" >&2; exit 2; }
  name=kobarin
  [ "$i" -gt 0 ] && name="kobarin$((i + 1))"
  tools+=(--tool "$name=$k --separator=none --batch")
  names+=("$name")
  cmds+=("$k --separator=none --batch")
done
OUT=$(mktemp -d /tmp/kobarin-batch.XXXXXX)
trap 'rm -rf "$OUT"' EXIT

echo "# bench/batch_throughput.sh: $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$PE" --no-qalc -n "$COUNT" -r "$RUNS" -o "$OUT" "${tools[@]}"

# The sets, as peer_eval.sh wrote them; bc reads the mixed list in its own spelling.
for _ in $(seq 20); do cat "$OUT/exprs_plain.txt"; done >"$OUT/plain_x20.txt"
for _ in $(seq 20); do cat "$OUT/exprs_full.txt"; done >"$OUT/full_x20.txt"
for _ in $(seq 20); do cat "$OUT/exprs_full.bc"; done >"$OUT/full_x20.bc"
sets=(plain plain_x20 full full_x20)
input() {  # input SET TOOL-INDEX
  case "$1" in
    plain) echo "$OUT/exprs_plain.txt" ;;
    plain_x20) echo "$OUT/plain_x20.txt" ;;
    full) [ "$2" = 0 ] && echo "$OUT/exprs_full.bc" || echo "$OUT/exprs_full.txt" ;;
    full_x20) [ "$2" = 0 ] && echo "$OUT/full_x20.bc" || echo "$OUT/full_x20.txt" ;;
  esac
}
: >"$OUT/times"
for ((r = 0; r < ROUNDS; ++r)); do
  for s in "${sets[@]}"; do
    for t in "${!cmds[@]}"; do
      in=$(input "$s" "$t")
      start=$(date +%s%N)
      bash -c "${cmds[$t]} <'$in' >/dev/null 2>&1"
      end=$(date +%s%N)
      echo "$s $t $(((end - start) / 1000))" >>"$OUT/times"
    done
  done
done
echo "# side by side, median of $ROUNDS rounds (ms, expressions per second, against bc -l)"
for s in "${sets[@]}"; do
  n=$(wc -l <"$(input "$s" 0)")
  line=$(printf "%-10s %6d" "$s" "$n")
  bc_eps=""
  for t in "${!cmds[@]}"; do
    us=$(awk -v s="$s" -v t="$t" '$1 == s && $2 == t { print $3 }' "$OUT/times" | sort -g |
      awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    eps=$(awk -v us="$us" -v n="$n" 'BEGIN { printf "%.0f", n / (us / 1e6) }')
    if [ "$t" = 0 ]; then
      bc_eps=$eps
      line+=$(printf "   %s %7.1f ms %7d/s" "${names[$t]}" "$(awk -v us="$us" 'BEGIN { print us / 1000 }')" "$eps")
    else
      line+=$(printf "   %s %7.1f ms %7d/s = %.2f x bc" "${names[$t]}" \
        "$(awk -v us="$us" 'BEGIN { print us / 1000 }')" "$eps" \
        "$(awk -v a="$eps" -v b="$bc_eps" 'BEGIN { print a / b }')")
    fi
  done
  echo "$line"
done
