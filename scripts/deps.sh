#!/usr/bin/env bash
# Installs the Debian packages KarstGraph builds and runs with, and those named as arguments (the
# test script's); does nothing when they are there.
set -euo pipefail
packages=("$@" build-essential cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libsqlite3-dev sqlite3
          libgtest-dev libbenchmark-dev zlib1g-dev libfontconfig-dev libcups2-dev fonts-dejavu-core python3 xdg-utils libglib2.0-dev
          clang libclang-rt-14-dev llvm lld)
# The workbook export (.xlsx) writes its sheets and charts with libxlsxwriter.
packages+=(libxlsxwriter-dev)
# The job data over a PostgreSQL server.
packages+=(libpq-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
