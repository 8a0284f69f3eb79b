#!/usr/bin/env bash
# Developer entry point.
#   ./dev.sh example   set up, build, and analyse the bundled example in batch mode
#   ./dev.sh test      set up, build, and run every test
#   ./dev.sh build     set up and build only
# KELVOR_CMAKE_OPTIONS adds options to the configure step (CI: -DKELVOR_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
build="$root/build"
jobs=$(nproc 2>/dev/null || echo 2)

setup_and_build() {
  bash "$root/scripts/setup.sh"
  # shellcheck disable=SC2086  # the options are words
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KELVOR_CMAKE_OPTIONS:-} >/dev/null
  cmake --build "$build" -j "$jobs"
}

case "${1:-}" in
  example)
    setup_and_build
    mkdir -p "$build/example"
    cp "$root/examples/essays.txt" "$build/example/essays.txt"
    report="$build/example/essays.out.txt"
    "$build/analysis/app/minikel" "$build/example/essays.txt" "$report" BATCH=Y
    echo
    echo "Report written to $report:"
    cat "$report"
    ;;
  test)
    setup_and_build
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
    ;;
  build)
    setup_and_build
    ;;
  *)
    echo "usage: ./dev.sh example | test | build" >&2
    exit 2
    ;;
esac
