#!/usr/bin/env bash
# The mutation check: applies each single-point fault of tests/mutations.txt to the product code in
# turn, rebuilds only the test programs it names in an existing build folder (default build/, as
# scripts/test.sh leaves it), runs those tests and says whether they caught it. Ends with the score.
#
#   bash scripts/mutate.sh [--build DIR] [--only REGEX] [--timeout SECONDS] [--list FILE]
#
# Every file is put back as it was on any way out; the build folder is left to rebuild the restored
# files at its next build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
# The print test's real queue, where scripts/test.sh made one.
if [ -z "${KG_TEST_PRINTER:-}" ] && lpstat -p KGTEST >/dev/null 2>&1; then export KG_TEST_PRINTER=KGTEST; fi
exec python3 "$here/scripts/mutate.py" --source "$here" "$@"
