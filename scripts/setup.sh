#!/usr/bin/env bash
# Installs the Debian packages the suite builds and tests with.
#   scripts/setup.sh         what the build and the tests need (CI)
#   scripts/setup.sh fuzz    ... and clang with libFuzzer, for scripts/fuzz.sh
# Quick when everything is present: it only calls apt-get for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # The estimation pass's vector route (portable SIMD, chosen at run time).
  libhwy-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libreadstat-dev libxlsxwriter-dev libzip-dev libexpat1-dev
  r-base-core locales
  # The house shape of the sources, checked with the tests.
  clang-format
  # plotmill64's export draws the graph again in R with ggplot2.
  r-cran-ggplot2 r-cran-ggthemes r-cran-rcolorbrewer r-cran-svglite r-cran-scales
  # The Arial-metric face of the graph program's drawn button captions.
  fonts-liberation2
)
if [[ "${1:-}" == fuzz ]]; then
  # clang, its libFuzzer and sanitizer run-times, and llvm-symbolizer for the
  # reports' file and line.
  packages+=(clang-14 libclang-rt-14-dev llvm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The graph reader's tests read numbers under a German locale (decimal comma):
# it must be there for them to mean anything.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
