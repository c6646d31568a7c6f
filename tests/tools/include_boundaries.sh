#!/usr/bin/env bash
# The layers' include rules, checked on the sources: src/library includes only src/base and src/library, and only
# src/shell/gtk includes GTK or WebKit headers. (The include folders each library offers enforce the first at compile
# time; this also sees relative paths and system-style spellings.) Prints each offending line and fails.
#   include_boundaries.sh ROOT      (ROOT holds src/ and tools/)
set -u
export LC_ALL=C
cd "$1" || exit 2
failures=$(
  grep -rnE --include='*.cpp' --include='*.hpp' --include='*.c' --include='*.h' '^\s*#\s*include\s*["<]' src tools \
    | awk '{
        split($0, at, ":")
        file = at[1]
        line = at[2]
        quoted = $0 ~ /#[ \t]*include[ \t]*"/
        header = $0
        sub(/^[^#]*#[ \t]*include[ \t]*["<]/, "", header)
        sub(/[">].*$/, "", header)
        if (file ~ /^src\/library\// && ((quoted && header !~ /^(base|library)\//) || header ~ /^(shell|lib)\//))
          print file ":" line ": the library includes " header " (only base/ and library/)"
        if (file !~ /^src\/shell\/gtk\// && header ~ /^(gtk|gdk|webkit2?|webkitgtk|JavaScriptCore|jsc)\//)
          print file ":" line ": " header " is a GTK or WebKit header, for src/shell/gtk only"
      }' | sort
)
[ -z "$failures" ] && exit 0
echo "$failures"
exit 1
