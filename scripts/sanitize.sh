#!/usr/bin/env bash
# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (the KELVOR_SANITIZE CMake option) in its own folder, then every test run.
#   scripts/sanitize.sh [ctest arguments]     e.g. scripts/sanitize.sh -R minikel
# JOBS sets the parallel jobs (default 2, as on CI); BUILD the folder
# (default build-sanitize). A sanitizer's report fails the test it ran in.
# Leak checks are off: Qt and fontconfig keep caches until exit, which LSan
# reports as leaks; set ASAN_OPTIONS yourself to turn them on.
# Too slow for CI's time on 2 cores (see docs/design.md): run it before a
# change to memory handling, a file reader or the process layer is merged.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-sanitize}
jobs=${JOBS:-2}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVOR_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
