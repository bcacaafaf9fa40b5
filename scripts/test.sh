#!/usr/bin/env bash
# The test suite: installs what it needs, builds with gcc and runs every test, then builds again
# with clang under AddressSanitizer (leak checking included) and UndefinedBehaviorSanitizer and
# runs the suite once more, with the fuzz targets built in that pass and run as short, bounded
# tests (label "fuzz").
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# lintian and help2man for the Debian packages the package test makes (label "package", as root).
bash "$here/scripts/deps.sh" lintian help2man
# The workbook export's readers (tests workbook_openpyxl and workbook_libreoffice): openpyxl and
# LibreOffice Calc without its windows. A PostgreSQL server for the job data's tests (test_pgjobs
# starts a private one in a temporary folder, as an unprivileged user, and skips with a note where
# it cannot). One call, so one look at the package lists.
bash "$here/scripts/deps.sh" python3-openpyxl libreoffice-calc-nogui postgresql
export QT_QPA_PLATFORM=offscreen

# A CUPS queue for the print test's real-queue row: KG_TEST_PRINTER when given, else a PDF queue
# of this machine's scheduler, started here (as root) when none runs. Without one the row says so.
if [ -z "${KG_TEST_PRINTER:-}" ] && [ "$(id -u)" = 0 ]; then
  if bash "$here/scripts/deps.sh" cups cups-client printer-driver-cups-pdf >&2; then
    pgrep -x cupsd >/dev/null || { cupsd && sleep 2; } || true
    lpstat -p KGTEST >/dev/null 2>&1 ||
      lpadmin -p KGTEST -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || true
    if lpstat -p KGTEST >/dev/null 2>&1; then export KG_TEST_PRINTER=KGTEST; fi
  fi
fi

# Line tables (-g1) are all a failure's trace needs; full debug information took a third of the
# build time.
bash "$here/scripts/build.sh" "$here/build" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# Two at a time: every test works in a scratch folder of its own, and the package test runs alone.
ctest --test-dir "$here/build" --output-on-failure -j2

asan="$here/build-asan"
# The sanitizer build is clang's (libFuzzer comes with it, and it builds sanitized code in half
# gcc's time): a folder configured by another compiler is made afresh, as CMake keeps the
# compiler it first found.
if [ -f "$asan/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang' "$asan/CMakeCache.txt"; then
  rm -rf "$asan"
fi
# lld links the sanitized programs in a fraction of ld's time.
CC=clang CXX=clang++ bash "$here/scripts/build.sh" "$asan" -DKG_SANITIZE=ON -DKG_FUZZ=ON -DKG_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
# The gallery test runs the tool as a separate process; the code it runs is covered here by the
# component's own sanitized tests.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$here/tests/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$asan" --output-on-failure -j2 -E '^gallery$'
