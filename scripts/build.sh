#!/usr/bin/env bash
# Configures and builds into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
launcher=()
# Several checkouts of the tree on one machine share their compiled objects.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$root/build" -j "$(nproc)"
