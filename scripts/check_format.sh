#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree does not follow
# .clang-format. `scripts/check_format.sh --fix` formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check_format: clang-format is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
# The fixtures hold code as tests expect it, line for line.
list() { git ls-files -z -- '*.cpp' '*.h' '*.c' ':!:tests/fixtures/**'; }
if [ "${1:-}" = "--fix" ]; then
  # A second pass settles the few lines the first leaves to be moved again.
  for _ in 1 2; do list | xargs -0 -n 50 -P 4 clang-format -i; done
  exit 0
fi
count=$(list | tr -cd '\0' | wc -c)
bad=$(list | xargs -0 -n 50 -P 4 clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  printf '%s: not in the form .clang-format gives (scripts/check_format.sh --fix)\n' $bad >&2
  echo "check_format: $(printf '%s\n' $bad | wc -l) of $count files differ" >&2
  exit 1
fi
echo "check_format: $count files follow .clang-format"
