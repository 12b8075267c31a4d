#!/bin/sh
# Takes the README's picture of the window: the program on the shipped data,
# under a private X server, after a search for "madrid".
#   tools/screenshot.sh [PROGRAM] [OUT.png]
# GTK_THEME=Adwaita:dark takes it under GTK's dark theme.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/tesvilo}")
out=$(realpath -m "${2:-$root/docs/screenshot.png}")
command -v import >/dev/null || { echo "screenshot.sh needs ImageMagick's import" >&2; exit 1; }
exec "$root/tools/with-xvfb" sh -c '
  set -eu
  cd "$1/data"
  "$2" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  w=""
  for i in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "^Tesvilo$" 2>/dev/null | tail -1) && [ -n "$w" ] && break
    sleep 0.2
  done
  xdotool windowfocus --sync "$w"
  # the search box and "Buscar", below the menu bar
  xdotool mousemove --window "$w" 72 329 click 1
  xdotool type --delay 40 madrid
  xdotool mousemove --window "$w" 189 329 click 1
  xdotool mousemove 500 500
  sleep 0.5
  import -window "$w" "$3"
' sh "$root" "$program" "$out"
