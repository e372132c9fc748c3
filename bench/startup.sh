#!/usr/bin/env bash
# startup.sh -- how fast the calculator window comes up and how much memory it holds,
# side by side with an empty Qt window and the desktop calculators that are installed.
#
#   bench/startup.sh [options] [EXTRA_COMMAND ...]
#
# Every program is started N times on a private Xvfb, round robin (run 1 of each, then
# run 2 of each, ...), so that drift in the machine's load hits all alike. Each run
# gets a fresh HOME and XDG folders (the programs start with their defaults) and a
# session bus of its own with the accessibility bus already up, as on a desktop.
# Measured: exec -> first top-level window mapped (bench/startup_mapwait.c, built on
# first use with cc and libX11), and VmRSS / PSS of the program 1 s after the map.
#
# Programs: kobarin (BUILD/src/app/kobarin), the empty window (BUILD/bench/
# empty_qt_window), and whichever of speedcrunch, galculator, gnome-calculator,
# qalculate-gtk and kcalc are installed. An EXTRA_COMMAND is one argument, split on
# blanks ('LANG=ja_JP.UTF-8 /path/kobarin' sets a variable for that program only).
#
# Options
#   -n N          timed runs per program (default 11)
#   -b DIR        build folder (default: build/ of this repository)
#   -k PATH       measure this kobarin executable instead (may be repeated, the first
#                 is "kobarin", the others "kobarin#2" ...; 'VAR=value PATH' sets a
#                 variable for it)
#   -w MS         memory is read MS after the map (default 1000)
#   -p MS         content: the window's pixels are watched for MS after the map, and
#                 content_ms is when they first showed their final picture (default
#                 1000; 0 leaves it out). The server reports each change of the pixels
#                 (DAMAGE) and the picture counts from the change that completed it
#   --poll        content the older way: the pixels read about every millisecond, a
#                 picture counting from the end of the reading that first saw it (adds
#                 the reading's time, more for a larger window, and loads the machine
#                 while the program draws)
#   -t MS         a launch without a window after MS counts as failed (default 30000)
#   --warmup K    untimed runs per program first, to warm the page cache (default 1)
#   --no-peers    only kobarin and the empty window
#   --no-bus      no session bus (DBUS_SESSION_BUS_ADDRESS points nowhere)
#   --csv FILE    also write every run as a CSV line
#   --shot DIR    keep a screenshot (PNG, needs imagemagick) of each program's last run
#   -i FILE       a build-tree kobarin starts with these settings (copied over its
#                 kobarin.ini before every run) instead of none: a skin, for instance
#
# A kobarin built in a build tree keeps its settings beside the executable, so it runs
# from a private copy (with a link to the build's resources) whose settings are removed
# before every run; an installed one keeps them under the fresh XDG_CONFIG_HOME.
#
# Ratios: of the medians, and for the content time also the median over the rounds of
# kobarin's time over the other program's in the same round (the machine drifts between
# rounds more than the programs differ).
#
# procs: the processes of the run after the start, the program and what it or the bus
# started for it (the accessibility registry, for instance).
#
# Needs: Xvfb, cc + libX11 and libXdamage headers (libx11-dev, libxdamage-dev), dbus-daemon and dbus-send for the bus.
# Only processes started here are ended: each program runs in a session of its own,
# the bus (and what it activated) in another, and the Xvfb is stopped by its pid.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
N=11
BUILD="$root/build"
WAIT_MS=1000
SETTLE_MS=1000
TIMEOUT_MS=30000
WARMUP=1
PEERS=1
BUS=1
POLL=()
CSV=""
SHOTS=""
INI=""
KOBARINS=()
EXTRA=()
PEER_LIST=(speedcrunch galculator gnome-calculator qalculate-gtk kcalc)

die() {
  echo "startup.sh: $*" >&2
  exit 2
}
usage() {
  sed -n '2,/^set -u/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//'
  exit "${1:-0}"
}

while [ $# -gt 0 ]; do
  case "$1" in
    -n) N=$2; shift 2 ;;
    -b) BUILD=$2; shift 2 ;;
    -k) KOBARINS+=("$2"); shift 2 ;;
    -w) WAIT_MS=$2; shift 2 ;;
    -p) SETTLE_MS=$2; shift 2 ;;
    -t) TIMEOUT_MS=$2; shift 2 ;;
    --warmup) WARMUP=$2; shift 2 ;;
    --no-peers) PEERS=0; shift ;;
    --no-bus) BUS=0; shift ;;
    --poll) POLL=(-P); shift ;;
    --csv) CSV=$2; shift 2 ;;
    --shot) SHOTS=$2; shift 2 ;;
    -i) INI=$2; shift 2 ;;
    -h | --help) usage 0 ;;
    -*) die "unknown option $1 (see --help)" ;;
    *) EXTRA+=("$1"); shift ;;
  esac
done
[[ "$N" =~ ^[1-9][0-9]*$ ]] || die "-n wants a positive number"
[ -z "$INI" ] || [ -r "$INI" ] || die "cannot read $INI"
BUILD=$(cd "$BUILD" 2>/dev/null && pwd) || die "no build folder $BUILD"
command -v Xvfb >/dev/null || die "needs Xvfb (apt-get install xvfb)"
if [ "$BUS" = 1 ] && ! { command -v dbus-daemon && command -v dbus-send; } >/dev/null; then
  die "needs dbus-daemon and dbus-send (or --no-bus)"
fi

WORK=$(mktemp -d /tmp/kobarin-startup.XXXXXX) || die "mktemp failed"
XVFB_PID=""

# ------------------------------------------------------------------ helper --
HELPER="$BUILD/bench/startup_mapwait"
if [ ! -x "$HELPER" ] || [ "$here/startup_mapwait.c" -nt "$HELPER" ]; then
  if ! mkdir -p "$BUILD/bench" 2>/dev/null || [ ! -w "$BUILD/bench" ]; then
    HELPER="$WORK/startup_mapwait"
  fi
  ${CC:-cc} -O2 -o "$HELPER" "$here/startup_mapwait.c" -lXdamage -lX11 2>"$WORK/helper.log" ||
    die "cannot build the helper (cc, libx11-dev, libxdamage-dev?): $(head -3 "$WORK/helper.log")"
fi

# --------------------------------------------------------------- cleanup --
# Live processes of session $1 (a session we started with setsid); zombies are left to
# their parents.
session_pids() {
  local stat rest state sid pid
  for stat in /proc/[0-9]*/stat; do
    read -r rest 2>/dev/null <"$stat" || continue
    pid=${rest%% *}
    rest=${rest##*) }
    read -r state _ _ sid _ <<<"$rest"
    [ "$sid" = "$1" ] && [ "$state" != Z ] && echo "$pid"
  done
}
end_session() {
  local sid=$1 i
  local -a pids
  mapfile -t pids < <(session_pids "$sid")
  [ ${#pids[@]} -eq 0 ] && return 0
  kill -TERM "${pids[@]}" 2>/dev/null
  for i in $(seq 40); do
    sleep 0.05
    mapfile -t pids < <(session_pids "$sid")
    [ ${#pids[@]} -eq 0 ] && return 0
  done
  kill -KILL "${pids[@]}" 2>/dev/null
}
cleanup() {
  [ -n "${RUN_SIDS:-}" ] && for s in $RUN_SIDS; do end_session "$s"; done
  if [ -n "$XVFB_PID" ]; then
    kill -TERM "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ------------------------------------------------------------------ display --
DISP=""
for n in $(seq 90 199); do
  { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do
    DISPLAY=":$n" "$HELPER" -c && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$XVFB_PID" 2>/dev/null && DISPLAY=":$n" "$HELPER" -c; then
    DISP=":$n"
    break
  fi
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
done
[ -n "$DISP" ] || die "could not start Xvfb"

# ----------------------------------------------------------------- programs --
NAMES=()
CMDS=()
add_program() { NAMES+=("$1"); CMDS+=("$2"); }

# A build-tree kobarin runs from a private copy whose settings file can be removed.
prepare_kobarin() {
  local exe=$1 idx=$2 dir res up
  case "$exe" in
    /usr/* | /opt/*) echo "$exe"; return ;;
  esac
  dir="$WORK/kobarin$idx"
  mkdir -p "$dir"
  cp "$exe" "$dir/kobarin" || return 1
  res=""
  up=$(dirname "$exe")
  for _ in 0 1 2 3; do
    [ -d "$up/resources" ] && { res="$up/resources"; break; }
    up=$(dirname "$up")
  done
  [ -z "$res" ] && [ -d "$BUILD/resources" ] && res="$BUILD/resources"
  [ -n "$res" ] && ln -s "$(cd "$res" && pwd)" "$dir/resources"
  echo "$dir/kobarin"
}

[ ${#KOBARINS[@]} -eq 0 ] && KOBARINS=("$BUILD/src/app/kobarin")
for i in "${!KOBARINS[@]}"; do
  # Leading VAR=value words stay in front of the copy.
  read -r -a words <<<"${KOBARINS[$i]}"
  k=${words[${#words[@]} - 1]}
  unset 'words[${#words[@]}-1]'
  if [ ! -x "$k" ]; then
    echo "startup.sh: $k: not built, skipped" >&2
    continue
  fi
  copy=$(prepare_kobarin "$(cd "$(dirname "$k")" && pwd)/$(basename "$k")" "$i") ||
    die "cannot copy $k"
  name=kobarin
  [ "$i" -gt 0 ] && name="kobarin#$((i + 1))"
  add_program "$name" "${words[*]+${words[*]} }$copy"
done
for floor in empty_qt_window label_qt_window; do
  if [ -x "$BUILD/bench/$floor" ]; then
    add_program "$(sed 's/_qt_/ Qt /' <<<"$floor")" "$BUILD/bench/$floor"
  else
    echo "startup.sh: $BUILD/bench/$floor not built (cmake --build $BUILD" \
      "--target $floor), skipped" >&2
  fi
done
if [ "$PEERS" = 1 ]; then
  for p in "${PEER_LIST[@]}"; do
    if command -v "$p" >/dev/null; then
      add_program "$p" "$(command -v "$p")"
    else
      echo "startup.sh: $p not installed, skipped" >&2
    fi
  done
fi
for e in "${EXTRA[@]+"${EXTRA[@]}"}"; do add_program "$e" "$e"; done
[ ${#CMDS[@]} -gt 0 ] || die "nothing to measure"
[ -n "$CSV" ] && echo "program,run,ok,map_ms,content_ms,rss_mib,pss_mib,procs" >"$CSV"

# ---------------------------------------------------------------- one run --
# one_run IDX RUN TIMED: appends "ok map_ms rss pss procs content_ms" to $WORK/res.IDX
# when timed.
one_run() {
  local idx=$1 run=$2 timed=$3
  local rundir="$WORK/run.$idx.$run" h
  h="$rundir/home"
  mkdir -p "$h/.config" "$h/.cache" "$h/.local/share" "$h/.local/state" "$rundir/xdg-run"
  chmod 700 "$rundir/xdg-run"
  local -a envs=(
    "PATH=$PATH" "HOME=$h" "XDG_CONFIG_HOME=$h/.config" "XDG_CACHE_HOME=$h/.cache"
    "XDG_DATA_HOME=$h/.local/share" "XDG_STATE_HOME=$h/.local/state"
    "XDG_RUNTIME_DIR=$rundir/xdg-run" "DISPLAY=$DISP" "XDG_SESSION_TYPE=x11"
    "QT_QPA_PLATFORM=xcb" "GDK_BACKEND=x11" "USER=${USER:-$(id -un)}")
  local v
  for v in LANG LC_ALL LANGUAGE TZ; do [ -n "${!v:-}" ] && envs+=("$v=${!v}"); done
  local -a words argv=()
  read -r -a words <<<"${CMDS[$idx]}"
  local seen=0 w
  for w in "${words[@]}"; do
    if [ $seen = 0 ] && [[ "$w" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; then
      envs+=("$w")
    else
      seen=1
      argv+=("$w")
    fi
  done
  # The build-tree copy of kobarin starts without settings.
  if [[ "${argv[0]}" == "$WORK"/kobarin*/kobarin ]]; then
    rm -f "$(dirname "${argv[0]}")"/kobarin.ini*
    [ -n "$INI" ] && cp "$INI" "$(dirname "${argv[0]}")/kobarin.ini"
  fi

  local bus_sid="" before=0
  if [ "$BUS" = 1 ]; then
    setsid env -i "${envs[@]}" dbus-daemon --session --nofork --nopidfile \
      --address="unix:path=$rundir/xdg-run/bus" --print-address=1 \
      >"$rundir/bus.out" 2>"$rundir/bus.err" </dev/null &
    bus_sid=$!
    RUN_SIDS="$bus_sid"
    for _ in $(seq 400); do
      [ -s "$rundir/bus.out" ] && break
      sleep 0.005
    done
    envs+=("DBUS_SESSION_BUS_ADDRESS=$(head -1 "$rundir/bus.out")")
    # The accessibility bus runs on a desktop before any program starts.
    env -i "${envs[@]}" dbus-send --session --print-reply --reply-timeout=5000 \
      --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
    before=$(session_pids "$bus_sid" | wc -l)
  else
    envs+=("DBUS_SESSION_BUS_ADDRESS=unix:path=$rundir/no-bus")
  fi

  mkfifo "$rundir/result"
  exec 7<>"$rundir/result"
  env -i "${envs[@]}" "$HELPER" "${POLL[@]}" -t "$TIMEOUT_MS" -p "$SETTLE_MS" -o "$rundir/result" -- "${argv[@]}" \
    </dev/null >"$rundir/app.log" 2>&1 7>&- &
  local hpid=$! line="" pid map content
  IFS= read -t $((TIMEOUT_MS / 1000 + 10)) -r line <&7
  exec 7<&-
  pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")
  map=$(sed -n 's/.*map_ms=\([0-9.]*\).*/\1/p' <<<"$line")
  content=$(sed -n 's/.*content_ms=\([0-9.]*\).*/\1/p' <<<"$line")
  [ -n "$pid" ] && RUN_SIDS="$bus_sid $pid"

  local ok=0 rss=- pss=- procs=-
  if [ -n "$map" ] && [ -n "$pid" ]; then
    # The report comes SETTLE_MS after the map when the content is watched.
    sleep "$(awk -v ms="$WAIT_MS" -v p="$SETTLE_MS" 'BEGIN { ms -= p; if (ms < 0) ms = 0; printf "%.3f", ms / 1000 }')"
    if [ -r "/proc/$pid/status" ]; then
      rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
      pss=$(awk '/^Pss:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/smaps_rollup" 2>/dev/null)
      [ -n "$pss" ] || pss=-
      # The program, what it started, and what the bus started for it.
      procs=$(session_pids "$pid" | wc -l)
      [ -n "$bus_sid" ] && procs=$((procs + $(session_pids "$bus_sid" | wc -l) - before))
      ok=1
      if [ -n "$SHOTS" ] && [ "$timed" = 1 ] && [ "$run" = "$N" ] && command -v import >/dev/null; then
        mkdir -p "$SHOTS"
        DISPLAY=$DISP import -window root \
          "$SHOTS/$(printf '%s' "${NAMES[$idx]}" | tr -c 'A-Za-z0-9._-' _).png"
      fi
    fi
  fi
  [ "$ok" = 1 ] || echo "startup.sh: ${NAMES[$idx]} run $run failed (${line:-no report}):" \
    "$(tail -3 "$rundir/app.log" | tr '\n' ' ')" >&2
  [ -n "$pid" ] && end_session "$pid"
  wait "$hpid" 2>/dev/null
  [ -n "$bus_sid" ] && { end_session "$bus_sid"; wait "$bus_sid" 2>/dev/null; }
  RUN_SIDS=""
  if [ "$timed" = 1 ]; then
    echo "$ok ${map:--} $rss $pss $procs ${content:--}" >>"$WORK/res.$idx"
    [ -n "$CSV" ] &&
      echo "\"${NAMES[$idx]}\",$run,$ok,${map:--},${content:--},$rss,$pss,$procs" >>"$CSV"
  fi
  rm -rf "$rundir"
  sleep 0.2
}

echo "# bench/startup.sh: Xvfb $DISP 1280x1024x24, $N runs each, round robin, warm-up $WARMUP," \
  "$([ "$BUS" = 1 ] && echo "session and accessibility bus up before start" || echo "no bus")," \
  "memory ${WAIT_MS} ms after the map; $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!CMDS[@]}"; do
  for r in $(seq "$WARMUP"); do one_run "$i" "w$r" 0; done
done
for r in $(seq "$N"); do
  for i in "${!CMDS[@]}"; do one_run "$i" "$r" 1; done
done

# ------------------------------------------------------------------- report --
median() {
  sort -g | awk '{ a[NR] = $1 } END {
    if (NR == 0) { print "-"; exit }
    if (NR % 2) printf "%.1f", a[(NR + 1) / 2]; else printf "%.1f", (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
width=16
for n in "${NAMES[@]}"; do [ ${#n} -gt "$width" ] && width=${#n}; done
printf "%-${width}s %6s %8s %9s %8s %11s %8s %8s %5s\n" program runs min_ms median_ms max_ms \
  content_ms RSS_MiB PSS_MiB procs
declare -A MAP_MED CONTENT_MED RSS_MED
for i in "${!CMDS[@]}"; do
  f="$WORK/res.$i"
  okn=$(awk '$1 == 1' "$f" | wc -l)
  min=$(awk '$1 == 1 { print $2 }' "$f" | sort -g | head -1 | awk '{ printf "%.1f", $1 }')
  max=$(awk '$1 == 1 { print $2 }' "$f" | sort -g | tail -1 | awk '{ printf "%.1f", $1 }')
  med=$(awk '$1 == 1 { print $2 }' "$f" | median)
  content=$(awk '$1 == 1 && $6 != "-" { print $6 }' "$f" | median)
  rss=$(awk '$1 == 1 { print $3 }' "$f" | median)
  pss=$(awk '$1 == 1 && $4 != "-" { print $4 }' "$f" | median)
  procs=$(awk '$1 == 1 { print $5 }' "$f" | sort -g | tail -1)
  printf "%-${width}s %6s %8s %9s %8s %11s %8s %8s %5s\n" "${NAMES[$i]}" "$okn/$N" "${min:--}" \
    "$med" "${max:--}" "$content" "$rss" "$pss" "${procs:--}"
  MAP_MED[${NAMES[$i]}]=$med
  CONTENT_MED[${NAMES[$i]}]=$content
  RSS_MED[${NAMES[$i]}]=$rss
done
# ratio LABEL NUMERATOR DENOMINATOR: a/b when both are figures.
ratio() {
  case "$2$3" in *-*) return ;; esac
  [ -n "$2" ] && [ -n "$3" ] && awk -v a="$2" -v b="$3" -v l="$1" 'BEGIN { printf "%s: %.2f\n", l, a / b }'
}
# paired_ratio LABEL A B: the median over the rounds of A's content time over B's, both
# run one after the other: the machine's drift between rounds, larger here than the
# difference between the programs, falls out of it.
paired_ratio() {
  paste -d' ' "$WORK/res.$2" "$WORK/res.$3" |
    awk '$1 == 1 && $6 != "-" && $7 == 1 && $12 != "-" { print $6 / $12 }' | sort -g |
    awk -v l="$1" '{ r[NR] = $1 } END {
      if (NR == 0) exit
      m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
      printf "%s: %.2f (%d rounds, half of them within %.2f-%.2f)\n", l, m, NR,
        r[int((NR + 3) / 4)], r[int((3 * NR + 3) / 4)]
    }'
}
if [ -n "${MAP_MED[kobarin]:-}" ]; then
  ratio "kobarin / empty Qt window, map (median)" "${MAP_MED[kobarin]}" "${MAP_MED[empty Qt window]:-}"
  ratio "kobarin / label Qt window, content (median)" "${CONTENT_MED[kobarin]}" \
    "${CONTENT_MED[label Qt window]:-}"
  for i in "${!CMDS[@]}"; do
    case "${NAMES[$i]}" in
      kobarin | "empty Qt window" | "kobarin#"*) ;;
      *) paired_ratio "kobarin / ${NAMES[$i]}, content (median of the rounds)" 0 "$i" ;;
    esac
  done
  [ -n "${RSS_MED[label Qt window]:-}" ] && [ "${RSS_MED[kobarin]}" != - ] &&
    awk -v a="${RSS_MED[kobarin]}" -v b="${RSS_MED[label Qt window]}" \
      'BEGIN { printf "kobarin - label Qt window, RSS (median): %+.1f MiB\n", a - b }'
fi
