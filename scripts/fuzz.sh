#!/usr/bin/env bash
# Runs fuzz targets for a while:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options]
#   scripts/fuzz.sh all SECONDS           every target in turn, SECONDS each
#   scripts/fuzz.sh list                  the targets
# Installs clang and libFuzzer when missing (scripts/setup.sh fuzz), builds
# fuzz_TARGET with them, AddressSanitizer and UndefinedBehaviorSanitizer
# (KELVOR_FUZZ=ON) in build-fuzz/ (BUILD to change; JOBS parallel jobs,
# default 2), only the reader the target calls and what it needs, then fuzzes
# from the seed corpus fuzz/corpus/TARGET/. New inputs go to
# build-fuzz/corpus/TARGET/, never into the repository. Every input must be
# read within the bounds a reader must meet, 10 s and 1024 MB (the corpus
# replay, fuzz_corpus_replay, holds each seed input to the same): a crash, a
# leak, a timeout, an input over the memory bound or one libFuzzer reports
# slow is written to build-fuzz/artifacts/TARGET/ and the script fails. Mend
# the reader, then add the input to fuzz/corpus/TARGET/ so that the corpus
# replay (in every test run) keeps it mended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-fuzz}
jobs=${JOBS:-2}
targets=$(sed -n '/^set(KELVOR_FUZZ_TARGETS/,/)/p' "$root/fuzz/CMakeLists.txt" |
          sed 's/set(KELVOR_FUZZ_TARGETS//; s/)//' | tr -s ' \n' '\n' | grep -v '^$')
if [[ "${1:-}" == list ]]; then
  echo "$targets"
  exit 0
fi
if [[ $# -lt 2 ]] || { [[ "$1" != all ]] && ! grep -qx "$1" <<<"$targets"; }; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS [libFuzzer options]; TARGET one of:" $targets >&2
  exit 2
fi
chosen=$1
seconds=$2
shift 2
[[ "$chosen" == all ]] && chosen=$targets

bash "$root/scripts/setup.sh" fuzz
cxx=${CXX:-$(command -v clang++-14 || command -v clang++)}
# -O1 with line tables only: the sanitizers' reports keep their file and line,
# and the build takes a fraction of an optimised one with full debug data.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
      -DKELVOR_FUZZ=ON -DKELVOR_BUILD_TESTS=OFF -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
# shellcheck disable=SC2046  # one word per target
cmake --build "$build" -j "$jobs" --target $(for t in $chosen; do echo "fuzz_$t"; done)

# Leaks are checked: a reader's leak grows with the inputs it is given.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export KELVOR_UNATTENDED=1
seconds_bound=10
megabytes_bound=1024

# Fuzzes one target; fails when it found an input, naming it.
fuzz() {
  local target=$1
  shift
  local work="$build/corpus/$target" artifacts="$build/artifacts/$target"
  mkdir -p "$work" "$artifacts"
  # An artifact of this run: any file libFuzzer writes from here on.
  local since="$artifacts/.since"
  : >"$since"
  # The readers' messages go to standard error: -close_fd_mask=2 keeps them out
  # of the fuzzer's own lines. A unit over the time bound that ends before the
  # timeout takes it is reported slow (a slow-unit artifact): it fails too.
  local status=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="$seconds_bound" \
    -report_slow_units="$seconds_bound" -rss_limit_mb="$megabytes_bound" -malloc_limit_mb="$megabytes_bound" \
    -close_fd_mask=2 -artifact_prefix="$artifacts/" "$@" "$work" "$root/fuzz/corpus/$target" || status=$?
  local found
  found=$(find "$artifacts" -type f -newer "$since" ! -name .since)
  rm -f "$since"
  if [[ $status -ne 0 || -n "$found" ]]; then
    echo "fuzz.sh: $target failed (status $status); inputs over the bounds or faulty:" >&2
    [[ -n "$found" ]] && echo "$found" >&2
    return 1
  fi
}

failed=()
for target in $chosen; do
  fuzz "$target" "$@" || failed+=("$target")
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
fi
