#!/usr/bin/env bash
# Configures and builds into DIR (default build/); extra arguments go to CMake. KG_TARGET names
# the one target to build (default: all of them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$here/build"}
shift || true
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
ninja -C "$dir" ${KG_TARGET:+"$KG_TARGET"}
