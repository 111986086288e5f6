#!/usr/bin/env bash
# Runs a Windows program under Wine on a virtual X display, in the Wine prefix named by
# WINEPREFIX, which is made first when it is missing.
#   under_wine.sh <wine> <program.exe> [arguments...]
#
# A prefix is made by one Wine at a time (a lock beside the prefixes): Wine left to make a
# prefix on first use, while other tests make theirs, has been seen to leave one it cannot start
# in ("could not load kernel32.dll"). A prefix whose making failed is removed and made again once.
#
# The prefix runs its programs on a Wine desktop of the display's size rather than as windows of
# their own on the X display: without a window manager, Wine waits up to a second for X at each
# window hidden, two seconds a test. On its desktop Wine draws the windows' frames itself, a
# pixel wider than on X.
set -euo pipefail
wine=$1
shift
: "${WINEPREFIX:?WINEPREFIX must name a Wine prefix}"
export WINEDEBUG=${WINEDEBUG:--all}
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (package xvfb): skipped"
  exit 77
fi
wineserver=$(dirname "$(readlink -f "$wine")")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

make_prefix() {
  "$wine" wineboot --init > "$WINEPREFIX.boot.log" 2>&1 && "$wineserver" -w &&
    [ -e "$WINEPREFIX/system.reg" ] && [ -e "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]
}

screen=1024x768

on_wine_desktop() {
  "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f &&
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$screen" /f &&
    "$wineserver" -w
}

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if ! [ -e "$WINEPREFIX/system.reg" ]; then
    if ! make_prefix; then
      "$wineserver" -k 2>/dev/null || true
      rm -rf "$WINEPREFIX"
      if ! make_prefix; then
        echo "Wine could not make the prefix $WINEPREFIX:" >&2
        cat "$WINEPREFIX.boot.log" >&2
        exit 1
      fi
    fi
  fi
  if ! grep -q '^"Desktop"="Default"' "$WINEPREFIX/user.reg" 2>/dev/null ||
     ! grep -q "^\"Default\"=\"$screen\"" "$WINEPREFIX/user.reg"; then
    on_wine_desktop > "$WINEPREFIX.desktop.log" 2>&1 ||
      { echo "Wine's desktop could not be set in $WINEPREFIX:" >&2; cat "$WINEPREFIX.desktop.log" >&2; exit 1; }
  fi
) 9> "$(dirname "$WINEPREFIX")/.wine-prefix.lock"
exec xvfb-run -a -s "-screen 0 ${screen}x24" "$wine" "$@"
