#!/usr/bin/env bash
# The dispatcher driver's exit codes and printed answers.
set -u
invoke=$1
failures=0
check() {
  local want_code=$1 want_out=$2; shift 2
  local out code
  out=$("$invoke" "$@" 2>/dev/null); code=$?
  if [ "$code" != "$want_code" ] || [ "$out" != "$want_out" ]; then
    echo "FAIL: invoke $* -> exit $code, '$out' (wanted exit $want_code, '$want_out')"
    failures=$((failures + 1))
  fi
}
check 0 '"linux"' platform
check 0 '"linux"' platform '{"extra":1}'
check 0 'null' frontend_ready
check 3 '"Command get_Groups not found"' get_Groups
check 3 '"Command platform  not found"' 'platform '
check 2 '' platform '[1]'
check 2 '' platform '{'
check 2 ''
exit $failures
