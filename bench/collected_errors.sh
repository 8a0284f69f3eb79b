#!/usr/bin/env bash
# A companion's standard error collected in memory (runAndCollect), for each
# build given side by side: a child writes a marked line, then N lines of 22
# bytes, then a last line; printed are the bytes kept, whether the marked
# line is among them, and the peak memory of the collecting process.
#   bench/collected_errors.sh SOURCE:BUILD [SOURCE:BUILD ...] [LINES]
# e.g. bench/collected_errors.sh /work/main:/work/main/build .:build 2000000
set -euo pipefail
lines=2000000
pairs=()
for a in "$@"; do
    if [[ "$a" == *:* ]]; then pairs+=("$a"); else lines=$a; fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/collect.cpp" <<CPP
#include <cstdio>
#include <string>
#include "common/platform/process.h"
int main() {
    std::string errors;
    const std::string script = "printf 'kelinput - the reason\\\\n' >&2; yes 'a line of the toolkit' | head -n $lines >&2; "
                               "printf 'the last line\\\\n' >&2";
#ifdef MARKED
    kelvor::platform::runAndCollect("/bin/sh", {"-c", script}, {}, 10, errors, "kelinput - ");
#else
    kelvor::platform::runAndCollect("/bin/sh", {"-c", script}, {}, 10, errors);
#endif
    std::printf("%zu bytes kept, marked line %s\n", errors.size(),
                errors.find("kelinput - the reason") != std::string::npos ? "kept" : "lost");
}
CPP
echo "load: $(uptime)"
for pair in "${pairs[@]}"; do
    source=$(cd "${pair%%:*}" && pwd)
    build=$(cd "${pair##*:}" && pwd)
    marked=
    grep -q "const std::string& marker" "$source/common/platform/process.h" && marked=-DMARKED
    g++ -std=c++20 -O2 $marked -I"$source" "$work/collect.cpp" "$build/common/libkelvor_common.a" -o "$work/collect"
    printf '%s: ' "$build"
    /usr/bin/time -f "peak %M KB" "$work/collect" 2>&1 | tr '\n' ' '
    echo
done
