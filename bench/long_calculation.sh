#!/usr/bin/env bash
# long_calculation.sh -- what a key costs when the calculation is long, through
# kobarin-calc, in the three input methods.
#
#   bench/long_calculation.sh [-b BUILD] [-k PATH] [-r RUNS] [-s SCALE]
#
# Cases (each typed as keys on the command line, then =):
#   plus     1 followed by N times "+ 1"                          N = 10,000
#   parens   N times "(", 1, N times ")"                          N = 1,000
#   function 2 followed by N presses of Sqrt (a key held down)    N = 400
#            (in the formula method, where a function comes before its operand:
#            N presses of Sqrt, then 2)
# Each case runs at N and at N/2: when every key costs the same however long the
# calculation is, the full size takes twice the time of the half (ratio 2.0; a cost
# per key that grows with the length gives 4 and more).
#
# Options
#   -b DIR      build folder (default: build/ of this repository)
#   -k PATH     the kobarin-calc to measure (default DIR/src/cli/kobarin-calc)
#   -r RUNS     runs per measurement, the median is shown (default 3)
#   -s SCALE    multiplies every N (default 1; an old build whose keys cost more the longer
#               the calculation grows takes minutes at full size: -s 0.5 and less)
#
# Shown: the median wall time and the median CPU time (user + system) of one process,
# the CPU microseconds per key once the process start is taken off (the CPU time of the
# same program given only "="), the ratio of full to half size on those net times, and
# the display. CPU time is the steadier figure on a busy machine.
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
BUILD="$root/build"
K=""
RUNS=3
SCALE=1
while [ $# -gt 0 ]; do
  case "$1" in
    -b) BUILD=$2; shift 2 ;;
    -k) K=$2; shift 2 ;;
    -r) RUNS=$2; shift 2 ;;
    -s) SCALE=$2; shift 2 ;;
    -h | --help) sed -n '2,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "long_calculation.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$K" ] || K="$BUILD/src/cli/kobarin-calc"
[ -x "$K" ] || { echo "long_calculation.sh: $K not built" >&2; exit 2; }
WORK=$(mktemp -d /tmp/kobarin-longcalc.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# keys CASE N MODE: the words of the case, one a line.
keys() {
  local n=$2 i
  case "$1" in
    plus)
      echo 1
      for ((i = 0; i < n; ++i)); do printf '+\n1\n'; done
      ;;
    parens)
      for ((i = 0; i < n; ++i)); do echo '('; done
      echo 1
      for ((i = 0; i < n; ++i)); do echo ')'; done
      ;;
    function)
      [ "$3" = formula ] || echo 2
      for ((i = 0; i < n; ++i)); do echo Sqrt; done
      [ "$3" != formula ] || echo 2
      ;;
  esac
  echo =
}

# run FILE MODE: one timed run, "wall cpu" in seconds on stdout, the display in $WORK/out.
# Started with posix_spawn and measured with wait4, so that only kobarin-calc's own time is
# counted: a shell or a wrapper would copy the long argument list once more.
run() {
  python3 - "$K" "$2" "$1" "$WORK/out" <<'PY'
import os, sys, time
k, mode, keys, out = sys.argv[1:]
words = open(keys, encoding="utf-8").read().split("\n")[:-1]
fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
null = os.open(os.devnull, os.O_WRONLY)
start = time.perf_counter()
pid = os.posix_spawn(k, [k, "--mode=" + mode] + words, os.environ,
                     file_actions=[(os.POSIX_SPAWN_DUP2, fd, 1), (os.POSIX_SPAWN_DUP2, null, 2)])
_, status, usage = os.wait4(pid, 0)
wall = time.perf_counter() - start
# Exit status 1 is a result too (an error shown).
if os.waitstatus_to_exitcode(status) not in (0, 1):
    print("- -")
else:
    print("%.4f %.4f" % (wall, usage.ru_utime + usage.ru_stime))
PY
}

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

echo "# bench/long_calculation.sh: $K, median of $RUNS runs; $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
# median_cpu FILE MODE: the median CPU seconds of RUNS runs, or "-".
median_cpu() {
  local r wall cpu
  : >"$WORK/walls"
  : >"$WORK/cpus"
  for ((r = 0; r < RUNS; ++r)); do
    read -r wall cpu < <(run "$1" "$2")
    [ "$wall" = - ] && { echo -; return; }
    echo "$wall" >>"$WORK/walls"
    echo "$cpu" >>"$WORK/cpus"
  done
  median <"$WORK/cpus"
}

echo = >"$WORK/start"
declare -A START
for mode in common infix formula; do START[$mode]=$(median_cpu "$WORK/start" "$mode"); done
echo "# process start (CPU s, only \"=\"): common ${START[common]}, infix ${START[infix]}, formula ${START[formula]}"
printf "%-9s %-8s %7s %9s %9s %11s %6s  %s\n" case mode keys wall_s cpu_s net_us/key ratio display
for c in plus parens function; do
  case $c in
    plus) N=10000 ;;
    parens) N=1000 ;;
    function) N=400 ;;
  esac
  N=$(awk -v n="$N" -v s="$SCALE" 'BEGIN { printf "%d", n * s }')
  for mode in common infix formula; do
    half_net=""
    for n in $((N / 2)) "$N"; do
      keys "$c" "$n" "$mode" >"$WORK/keys"
      count=$(wc -l <"$WORK/keys")
      cpu=$(median_cpu "$WORK/keys" "$mode")
      if [ "$cpu" = - ]; then
        printf "%-9s %-8s %7s %9s %9s %11s %6s  %s\n" "$c" "$mode" "$count" - - - - "(failed)"
        continue
      fi
      wall=$(median <"$WORK/walls")
      net=$(awk -v c="$cpu" -v s="${START[$mode]}" 'BEGIN { n = c - s; printf "%.4f", (n > 0 ? n : 0) }')
      per=$(awk -v c="$net" -v k="$count" 'BEGIN { printf "%.2f", c * 1e6 / k }')
      ratio=-
      if [ "$n" = "$N" ] && [ -n "$half_net" ]; then
        ratio=$(awk -v a="$net" -v b="$half_net" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }')
      fi
      [ "$n" = "$((N / 2))" ] && half_net=$net
      display=$(tail -1 "$WORK/out")
      [ ${#display} -gt 30 ] && display="${display:0:27}..."
      printf "%-9s %-8s %7s %9s %9s %11s %6s  %s\n" "$c" "$mode" "$count" "$wall" "$cpu" "$per" \
        "$ratio" "$display"
    done
  done
done
