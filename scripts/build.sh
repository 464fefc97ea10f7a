#!/usr/bin/env bash
# Configures and builds into out/ (or the folder given as BUILD_DIR); extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-out}
cmake -S . -B "$build_dir" -G Ninja -DDIRQUILL_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
