#!/usr/bin/env bash
# What make install puts in place: the stripped launcher and program, its icons, and a valid desktop entry that handles
# quillforge:// links and is registered with xdg-mime, except when staging into DESTDIR. The prefix holds a space,
# which the entry's Exec line must quote.
set -u
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
prefix="$tmp/install root"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# As make install runs it.
cmake --install "$build" --prefix "$prefix" --strip >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "cmake --install"; exit 1; }

entry="$prefix/share/applications/app.quillforge.desktop"
for f in bin/quillforge share/icons/hicolor/32x32/apps/app.quillforge.png \
  share/icons/hicolor/128x128/apps/app.quillforge.png share/icons/hicolor/256x256/apps/app.quillforge.png \
  share/icons/hicolor/scalable/apps/app.quillforge.svg share/applications/app.quillforge.desktop; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/quillforge" ] || fail "the launcher is not executable"
[ -x "$prefix/libexec/quillforge/quillforge" ] || fail "the program is not executable"
readelf -S "$prefix/libexec/quillforge/quillforge" | grep -q '\.symtab' && fail "the program is not stripped"
readelf -S "$prefix/bin/quillforge" | grep -q '\.symtab' && fail "the launcher is not stripped"
# The launcher loads the C library and nothing of C++ (sanitized builds add their runtimes).
needed=$(readelf -d "$prefix/bin/quillforge" | grep NEEDED)
grep -qE 'libstdc\+\+|libfmt|libgcc_s|libm\.' <<<"$needed" && fail "the launcher loads: $needed"
# Without a display and with no instance running, the launcher starts the program, which then fails to open one.
XDG_RUNTIME_DIR="$tmp" DISPLAY= WAYLAND_DISPLAY= "$prefix/bin/quillforge" >"$tmp/run" 2>&1 && fail "started without a display"
grep -q "display" "$tmp/run" || fail "the launcher did not start the program: $(cat "$tmp/run")"
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qxF "Exec=\"$prefix/bin/quillforge\" %u" "$entry" || fail "Exec line: $(grep ^Exec= "$entry")"
grep -qxF "MimeType=x-scheme-handler/quillforge;" "$entry" || fail "MimeType line"
# GIO is what GTK programs and browsers ask for the handler of a link.
handler=$(XDG_DATA_DIRS="$prefix/share" gio mime x-scheme-handler/quillforge | head -n 1)
[[ "$handler" == *': app.quillforge.desktop' ]] || fail "the default handler is: $handler"

# A staged install writes its files below DESTDIR and leaves the user's link handlers alone.
rm "$XDG_CONFIG_HOME/mimeapps.list" || fail "the install registered no handler in mimeapps.list"
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "staged install"; }
[ -e "$tmp/stage/usr/share/applications/app.quillforge.desktop" ] || fail "the staged install left out the entry"
[ -e "$XDG_CONFIG_HOME/mimeapps.list" ] && fail "the staged install registered a handler: $(cat "$XDG_CONFIG_HOME/mimeapps.list")"
exit $failures
