#!/usr/bin/env bash
# skin_startup.sh -- how fast the calculator window comes up with skins whose shape is
# plain, fine, or a checkerboard of see-through pixels too fine for any window (those fall
# back to the button style), measured with bench/startup.sh.
#
#   bench/skin_startup.sh [-n N] [-b BUILD] [-k PATH ...]
#
# -k measures other kobarin executables side by side (as startup.sh -k does).
# The pictures are the ones tests/robust/run_hostile.py uses. Each skin gets a run of
# startup.sh of its own (a private Xvfb, no peers, no bus): exec -> window mapped.
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
N=11
BUILD="$root/build"
KS=()
while [ $# -gt 0 ]; do
  case "$1" in
    -n) N=$2; shift 2 ;;
    -b) BUILD=$2; shift 2 ;;
    -k) KS+=(-k "$2"); shift 2 ;;
    -h | --help) sed -n '2,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "skin_startup.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
WORK=$(mktemp -d /tmp/kobarin-skinbench.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

python3 - "$root/tests/robust" "$WORK" <<'PY'
import os, sys
sys.path.insert(0, sys.argv[1])
from run_hostile import bmp, checkerboard, holes, GREEN
work = sys.argv[2]
skins = {
    "plain-300": bmp(300, 300, lambda x, y: GREEN),
    "holes-300": bmp(300, 300, holes),
    "plain-2000": checkerboard(2000).replace(b"\xff\x00\xff", b"\x00\xa0\x00"),
    "checkerboard-254": checkerboard(254),
    "checkerboard-2000": checkerboard(2000),
    "checkerboard-2100": checkerboard(2100),
}
for name, picture in skins.items():
    folder = os.path.join(work, name)
    os.makedirs(folder)
    open(os.path.join(folder, "default.bmp"), "wb").write(picture)
    open(os.path.join(folder, "skin.ini"), "w").write("[Graphics]\nTransparentColor=clFuchsia\n")
    open(os.path.join(work, name + ".ini"), "w").write(
        "[Option]\r\nDentakuStyle=4\r\nNoTitleBar=1\r\nSkinDirectory=%s\r\n" % folder)
PY

for ini in "$WORK"/*.ini; do
  name=$(basename "$ini" .ini)
  echo "## skin $name"
  "$here/startup.sh" -n "$N" -b "$BUILD" --no-peers --no-bus -i "$ini" "${KS[@]+"${KS[@]}"}" |
    grep -v '^empty\|/ empty'
done
