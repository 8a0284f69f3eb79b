#!/bin/bash
# Times one batch run of minikel on a generated rating data set and reports
# its peak memory. Usage: bench/time_batch.sh [observations] [minikel path]
# [examinees]; with a fixed number of examinees the element tables stay the
# same size, so the peak memory shows what the observations themselves cost.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
observations="${1:-1000000}"
minikel="${2:-$here/../build/analysis/app/minikel}"
examinees="${3:-0}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/gen_ratings.py" --observations "$observations" --examinees "$examinees" --out "$work"
echo "observations: $observations ($(wc -l < "$work/data.txt") data lines)"
cd "$work"
if [ -x /usr/bin/time ]; then
    /usr/bin/time -v "$minikel" spec.txt out.txt BATCH=Y > run.log 2> time.log || true
    grep -E "Elapsed \(wall clock\)|Maximum resident set size|User time|System time" time.log
else
    python3 - "$minikel" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run([sys.argv[1], "spec.txt", "out.txt", "BATCH=Y"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print("Elapsed (wall clock): %.2f s" % (time.monotonic() - start))
print("User time (seconds): %.2f" % usage.ru_utime)
print("Maximum resident set size (kbytes): %d" % usage.ru_maxrss)
PY
fi
grep -E "Valid responses used for estimation|Total data lines" out.txt || true
