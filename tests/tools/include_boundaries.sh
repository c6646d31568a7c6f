#!/usr/bin/env bash
# The layers' include rules, checked on the sources. Each folder may include the project headers of the layers it
# links, by folder name: base of itself; library of base and library; the shell of base and shell, with shell/gtk/
# for src/shell/gtk only; lib, the two executables and tools of all but shell/gtk/. A quoted include that climbs with
# ".." or names no folder is refused everywhere, since it would find a header past the include folders that enforce
# these rules at compile time. Only src/shell/gtk includes GTK or WebKit headers. Prints each offending line and fails.
#   include_boundaries.sh ROOT      (ROOT holds src/ and tools/)
set -u
export LC_ALL=C
cd "$1" || exit 2
failures=$(
  grep -rnE --include='*.cpp' --include='*.hpp' --include='*.c' --include='*.h' '^\s*#\s*include\s*["<]' src tools \
    | awk '
      # Sets the folder a file belongs to and the layers it may include.
      function rule(file) {
        if (file ~ /^src\/base\//) { folder = "src/base"; may = "base" }
        else if (file ~ /^src\/library\//) { folder = "src/library"; may = "base library" }
        else if (file ~ /^src\/shell\/gtk\//) { folder = "src/shell/gtk"; may = "base shell shell/gtk" }
        else if (file ~ /^src\/shell\//) { folder = "src/shell"; may = "base shell" }
        else { folder = file; sub(/\/[^\/]*$/, "", folder); may = "base library shell lib" }
      }
      function layer(header) {
        if (header ~ /^shell\/gtk\//) return "shell/gtk"
        if (header ~ /^(base|library|shell|lib)\//) return substr(header, 1, index(header, "/") - 1)
        return ""
      }
      {
        split($0, at, ":")
        file = at[1]
        line = at[2]
        quoted = $0 ~ /#[ \t]*include[ \t]*"/
        header = $0
        sub(/^[^#]*#[ \t]*include[ \t]*["<]/, "", header)
        sub(/[">].*$/, "", header)
        own = layer(header)
        rule(file)
        if (quoted && header ~ /(^|\/)\.\.(\/|$)/)
          print file ":" line ": " header " climbs out of its folder with \"..\""
        else if (quoted && own == "")
          print file ":" line ": " header " names no layer folder (include it as layer/header)"
        else if (own != "" && index(" " may " ", " " own " ") == 0)
          print file ":" line ": " folder " includes " header " (only " may ")"
        if (file !~ /^src\/shell\/gtk\// && header ~ /^(gtk|gdk|webkit2?|webkitgtk|JavaScriptCore|jsc)\//)
          print file ":" line ": " header " is a GTK or WebKit header, for src/shell/gtk only"
      }' | sort
)
[ -z "$failures" ] && exit 0
echo "$failures"
exit 1
