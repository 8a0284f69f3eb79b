#!/bin/bash
# Times kelform on a generated input of one student a line (number, name, two
# ratings) with the keyword file of the documented student example: every
# line defines a new element label, the case whose time once grew with the
# square of the lines. Usage: bench/time_kelform.sh [lines] [kelform path]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lines="${1:-300000}"
kelform="$(realpath "${2:-$here/../build/analysis/app/kelform}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$lines" "$work" <<'PY'
import sys
n, work = int(sys.argv[1]), sys.argv[2]
with open(work + "/scores.txt", "w", newline="") as f:
    for i in range(n):
        f.write("%d N%d %d %d\r\n" % (100000 + i, i, i % 5 + 1, (i * 7) % 5 + 1))
keywords = ["$Input = scores.txt", "$Spoutput = spec.txt", "$Output = ratings.txt", "$Facets = 2",
            "$FL = 1, Students", "$FL = 2, Tasks", '$SE = " "', "$B", "$LABEL = 1, $C1, $C2",
            '$LABEL = 2, 1, "Essay"', "$RATING = $C3", '$LABEL = 2, 2, "Letter"', "$RATING = $C4"]
with open(work + "/kw.txt", "w", newline="") as f:
    f.write("\r\n".join(keywords) + "\r\n")
PY
cd "$work"
start=$(date +%s.%N)
KELVOR_UNATTENDED=1 "$kelform" kw.txt > out.txt 2> err.txt
end=$(date +%s.%N)
echo "lines: $lines  elapsed: $(echo "$end - $start" | bc) s"
tail -1 out.txt
