#!/usr/bin/env bash
# Runs one fuzz target for a while:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options]
#   scripts/fuzz.sh list                  the targets
# Builds fuzz_TARGET with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (KELVOR_FUZZ=ON) in build-fuzz/ (BUILD to
# change), then fuzzes from the seed corpus fuzz/corpus/TARGET/. New inputs
# go to build-fuzz/corpus/TARGET/, never into the repository; a crash is
# written to build-fuzz/artifacts/TARGET/ and the script fails. Mend the
# reader, then add the crash input to fuzz/corpus/TARGET/ so that the corpus
# replay (fuzz_corpus_replay, in every test run) keeps it mended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-fuzz}
targets=$(sed -n '/^set(KELVOR_FUZZ_TARGETS/,/)/p' "$root/fuzz/CMakeLists.txt" |
          sed 's/set(KELVOR_FUZZ_TARGETS//; s/)//' | tr -s ' \n' '\n' | grep -v '^$')
if [[ "${1:-}" == list ]]; then
  echo "$targets"
  exit 0
fi
if [[ $# -lt 2 ]] || ! grep -qx "$1" <<<"$targets"; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options]; TARGET one of:" $targets >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
cxx=${CXX:-$(command -v clang++-14 || command -v clang++)}
cc=${CC:-$(command -v clang-14 || command -v clang)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVOR_FUZZ=ON \
      -DKELVOR_BUILD_TESTS=OFF -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" >/dev/null
cmake --build "$build" --target "fuzz_$target"
work="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export KELVOR_UNATTENDED=1
# The readers' messages go to standard error: -close_fd_mask=2 keeps them out
# of the fuzzer's own lines.
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -close_fd_mask=2 \
  -artifact_prefix="$artifacts/" "$@" "$work" "$root/fuzz/corpus/$target"
