#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# With --sanitize the build goes to out-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if [ "${1:-}" = "--sanitize" ]; then
    export BUILD_DIR=out-asan
    scripts/build.sh -DDIRQUILL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
    export BUILD_DIR=out
    scripts/build.sh
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
