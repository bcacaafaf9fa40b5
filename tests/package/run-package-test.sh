#!/bin/sh
# run-package-test.sh BUILD_DIR WORK_DIR HOST_DIR FORM_FILE: makes the packages from BUILD_DIR, lints,
# installs and uses them, then purges them and checks that nothing of them is left. Exit 77: skipped.
set -eu
build=$1 work=$2 hosts=$3 form=$4
packages="libkarstgraph0 libkarstgraph-dev karstgraph python3-karstgraph"
registry=/etc/xdg/karstgraph/registry.ini

for tool in dpkg apt-get lintian cc pkg-config /usr/bin/python3; do
  command -v $tool >/dev/null || { echo "package test skipped: no $tool here"; exit 77; }
done
[ "$(id -u)" = 0 ] || { echo "package test skipped: installing packages needs root"; exit 77; }

step() { echo "-- $*"; }
fail() { echo "package test: $*" >&2; exit 1; }
apt() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" >/dev/null; }
purge() { apt purge $(for p in $packages; do dpkg-query -W "$p" >/dev/null 2>&1 && echo "$p"; done) || true; }
# A user who never registered anything: an empty home, no configuration of his own.
fresh() { env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS -u KARSTGRAPH_REGISTRY -u KARSTGRAPH_LIBRARY \
  -u PKG_CONFIG_PATH -u PYTHONPATH HOME="$work/home" "$@"; }

rm -rf "$work" && mkdir -p "$work/debs" "$work/home"
purge
trap purge EXIT

step "making the packages"
(cd "$work/debs" && cpack --config "$build/CPackConfig.cmake" -B "$work/debs" >"$work/cpack.log") ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=$(ls "$work"/debs/*.deb)
[ $(echo "$debs" | wc -l) = 4 ] || fail "expected four packages, made: $debs"

step "lintian (no errors, every warning overridden)"
lintian --fail-on error,warning $debs || fail "lintian has complaints"

step "installing"
apt install --no-install-recommends $debs
ldconfig -p | grep -q "libkarstgraph.so.0 (" || fail "the ldconfig trigger did not run"
grep -q "InprocServer=/usr/lib/.*/libkarstgraph.so.0" $registry || fail "the class is not registered for every user"

step "the C host through pkg-config, run by a user who registered nothing"
fresh cc -std=c11 "$hosts/host.c" $(fresh pkg-config --cflags --libs karstgraph) -o "$work/host-pc"
fresh "$work/host-pc" "$form"

step "the C host through find_package"
fresh cmake -S "$hosts/find_package" -B "$work/find_package" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON >/dev/null
grep -q "^KarstGraph_DIR:PATH=/usr/lib/.*/cmake/KarstGraph$" "$work/find_package/CMakeCache.txt" ||
  fail "find_package found another KarstGraph: $(grep KarstGraph_DIR "$work/find_package/CMakeCache.txt")"
cmake --build "$work/find_package" >/dev/null
fresh "$work/find_package/host" "$form"

step "the system's Python: import karstgraph and a request"
(cd "$work" && fresh /usr/bin/python3 -c "
import karstgraph, sys
assert karstgraph.__file__.startswith('/usr/lib/python3/'), karstgraph.__file__
graph = karstgraph.KarstGraph()
graph.set_source_form(graph.load_form(sys.argv[1]))
graph.request('GenerateChart_HourlyGraph1', 2, 57.0)" "$form")

step "karstgraph unregister --system and register --system"
fresh karstgraph unregister --system >/dev/null
! fresh "$work/host-pc" "$form" 2>/dev/null || fail "the host still found the class after unregister --system"
fresh karstgraph register --system >/dev/null
grep -q "InprocServer=/usr/lib/.*/libkarstgraph.so.0" $registry ||
  fail "register --system did not record the library as the package does: $(grep InprocServer $registry)"
fresh "$work/host-pc" "$form"

step "removing"
# Every file of ours, and every folder of ours (not /usr and the like, shared with everything).
files=$(dpkg -L $packages | while read -r f; do [ -d "$f" ] && ! echo "$f" | grep -qi karstgraph || echo "$f"; done)
purge
trap - EXIT
left=$(for f in $files $registry /etc/xdg/karstgraph; do [ ! -e "$f" ] || echo "$f"; done)
[ -z "$left" ] || fail "left after removal: $left"
echo "package test: made, linted, installed, used and removed: $packages"
