#!/usr/bin/env bash
# A released program cannot be pointed at another update feed: the release preset configures the updater's test
# overrides off, and the updater's code built that way holds none of the variables' names. (A whole release build
# would be too slow here; `make package` checks the release executable itself before packing it.)
#   release_without_updater_overrides.sh SOURCE-DIR OBJECT-FILE...
set -u
source_dir=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ $# -gt 0 ] || fail "no object files given"
for object in "$@"; do
  if grep -q -a -e QF_TEST_UPDATE "$object"; then fail "$(basename "$object") names a test override"; fi
done

# The preset as configured, with its inheritance and the option's default, not as the file spells it.
if cmake -S "$source_dir" -B "$tmp/release" --preset release >"$tmp/log" 2>&1; then
  grep -qx 'QF_UPDATER_TEST_OVERRIDES:BOOL=OFF' "$tmp/release/CMakeCache.txt" \
    || fail "the release preset configures $(grep '^QF_UPDATER_TEST_OVERRIDES' "$tmp/release/CMakeCache.txt")"
else
  cat "$tmp/log"
  fail "cmake --preset release"
fi
exit $failures
