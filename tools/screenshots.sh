#!/usr/bin/env bash
# Screenshots of the game as a player sees it: real windows on a virtual X display with a window manager
# (Xvfb + openbox), the table, a deal's result, the menu and the options, top ten and mode windows, at the
# smallest window size and full screen, in English, Russian, Japanese and Czech; and the notice of a held
# network seat in English and Russian.
#   tools/screenshots.sh [BUILD_DIR] [OUT_DIR] [DISPLAY_NUMBER] [SCREEN]
# BUILD_DIR defaults to build/dev, OUT_DIR to BUILD_DIR/screenshots, the display to :93, the screen to
# 1280x800. Needs xvfb and openbox; tarvel-shot is built in BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
out=${2:-$build/screenshots}
display=${3:-93}
screen=${4:-1280x800}
shot=$build/tarvel-shot
[ -x "$shot" ] || { echo "no $shot: build the target tarvel-shot first" >&2; exit 1; }
command -v openbox >/dev/null || { echo "openbox is not installed" >&2; exit 1; }
mkdir -p "$out"

Xvfb ":$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
DISPLAY=":$display" openbox >/dev/null 2>&1 &
wm=$!
sleep 1

declare -A names=([0]=en [1]=ru [8]=ja [7]=cs)
for language in 0 1 8 7; do
  for size in 1 2; do
    label=$([ "$size" = 1 ] && echo 760x500 || echo full)
    for screen_name in table result menu options topten mode; do
      file="$out/${screen_name}-${label}-${names[$language]}.png"
      DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$shot" --out "$file" --screen "$screen_name" --size "$size" \
        --language "$language" --steps 14 --seed 3 --whole-screen 1 >/dev/null
      echo "$file"
    done
  done
done
# The notice of a network seat held for its player, over a table in play.
for language in 0 1; do
  for size in 1 2; do
    label=$([ "$size" = 1 ] && echo 760x500 || echo full)
    file="$out/waiting-${label}-${names[$language]}.png"
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$shot" --out "$file" --screen table --size "$size" \
      --language "$language" --steps 14 --seed 3 --whole-screen 1 --waiting "Olga:57" >/dev/null
    echo "$file"
  done
done
