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
# Nesting the page's messages may not have is refused with the page's text, before any command reads it.
home=$(mktemp -d)
deep=$(printf '[%.0s' $(seq 10000))$(printf ']%.0s' $(seq 10000))
err=$(HOME=$home XDG_DATA_HOME=$home "$invoke" save_template \
  "{\"groupId\":\"g\",\"templateId\":\"t\",\"name\":\"n\",\"content\":\"\",\"inputs\":{\"x\":{\"default\":$deep}}}" \
  2>&1 >/dev/null); code=$?
rm -rf "$home"
if [ "$code" != 2 ] || [ "$err" != 'invalid message: nested deeper than 128 levels' ]; then
  echo "FAIL: deep arguments -> exit $code, '$err'"
  failures=$((failures + 1))
fi
exit $failures
