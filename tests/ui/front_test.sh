#!/usr/bin/env bash
# Runs the real desktop program under Xvfb with the openbox window manager, and checks that
# each opener of a secondary window (Options, Graphs, Best player, Help) brings its window to
# the front with the focus once the main window has been clicked and lies over it.
# Usage: front_test.sh <kestravin program> <constants file>
set -uo pipefail
program=$(realpath "$1")
constants=$(realpath "$2")
for tool in xvfb-run openbox xdotool xprop; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed (packages xvfb, openbox, xdotool, x11-utils)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$constants" "$work/consts.txt"
cd "$work"

cat > inside.sh <<'INSIDE'
#!/usr/bin/env bash
program=$1
fail() { echo "$1" >> failures.txt; }
openbox --sm-disable > openbox.log 2>&1 &
wm=$!
# Openbox is ready once it keeps the list of the windows it manages.
for attempt in $(seq 1 100); do
  xprop -root _NET_CLIENT_LIST_STACKING 2> /dev/null | grep -q '(WINDOW)' && break
  sleep 0.1
done
kill -0 "$wm" 2> /dev/null || { fail "openbox did not start: $(cat openbox.log)"; exit 1; }
QT_QPA_PLATFORM=xcb "$program" > program.log 2>&1 &
pid=$!
finish() {
  kill "$pid" "$wm" 2> /dev/null
  wait "$pid" "$wm" 2> /dev/null
  exit "$1"
}
window() {  # the window with this exact title, waited for
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2> /dev/null | head -1
}
active() { xdotool getactivewindow 2> /dev/null; }
topmost() {  # the last window of the window manager's stacking order
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/.*, //'
}
same() { [ -n "$1" ] && [ -n "$2" ] && [ $(($1)) -eq $(($2)) ]; }
# Waits for the window to be the active one and on top of the others.
in_front() {
  for attempt in $(seq 1 30); do
    same "$(active)" "$1" && same "$(topmost)" "$1" && return 0
    sleep 0.1
  done
  return 1
}
# A click on the main window left of its status text, where nothing reacts and no other
# window lies over it; again while it does not come to the front (a window just shown may
# not take clicks yet).
click_main() {
  for attempt in 1 2 3 4 5; do
    xdotool mousemove --window "$main" 3 20 click 1
    in_front "$main" && return 0
  done
  return 1
}

main=$(window Kestravin)
[ -n "$main" ] || { fail "the main window did not show"; finish 1; }
click_main || fail "a click does not bring the main window to the front"

open_by() {  # title, then how: a button's point in the main window, or a key
  local title=$1 how=$2 shown
  for time in first again; do
    click_main || {
      fail "$title ($time): the main window stays behind after a click (active $(active), on top $(topmost))"
      return
    }
    case $how in
      key:*) xdotool key "${how#key:}" ;;  # to the main window, which has the focus
      *) xdotool mousemove --window "$main" ${how} click 1 ;;
    esac
    shown=$(window "$title")
    [ -n "$shown" ] || { fail "$title ($time): the window did not show"; return; }
    in_front "$shown" ||
      fail "$title ($time): not in front (active $(active), on top $(topmost), window $shown)"
  done
}
open_by Options "400 142"
open_by "Genetic Graphs" "400 172"
open_by "Best player" key:b
open_by "Kestravin help" key:F1
[ -f failures.txt ] && finish 1
finish 0
INSIDE
chmod +x inside.sh

if xvfb-run -a -s "-screen 0 1024x768x24" ./inside.sh "$program"; then
  echo "checked under openbox: Options, Graphs, Best player and Help each bring their window"
  echo "to the front with the focus, when opened and when shown already behind the main window"
  exit 0
fi
echo "FAILED:"
cat failures.txt 2> /dev/null
echo "openbox output:"
cat openbox.log 2> /dev/null
echo "program output:"
cat program.log 2> /dev/null
exit 1
