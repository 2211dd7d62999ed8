#!/usr/bin/env bash
# The display on a real X server: Xvfb at 640 x 480 x 24, the real SDL back
# end running frames of the real game, a screenshot of the X server held
# against the picture the canvases hold, reduced to 16 bits.
#   screen_check.sh CHECK-PROGRAM WORK-DIRECTORY [LEVEL-FILE]
# The screenshot stays in WORK-DIRECTORY/shot.png to be looked at.
set -euo pipefail
program=$1
work=$2
level=${3:-}

rm -rf "$work"
mkdir -p "$work"
cd "$work"

# A status picture of many colours, most of which 16 bits cannot hold, wider
# and higher than the status bar; and a splash picture that must never show.
/usr/bin/convert -size 700x50 gradient:'#ff3010-#1040ff' -type truecolor BMP3:title.bmp
/usr/bin/convert -size 320x300 xc:white -type truecolor BMP3:splath.bmp
if [ -n "$level" ] && [ -f "$level" ]; then cp "$level" level01.lvl; fi

# Xvfb picks a free display number itself and writes it to descriptor 3;
# should this script be killed, it ends by itself once its last client has.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -terminate 3>display.txt 2>xvfb.log &
xvfb=$!
check=""
cleanup() {
  [ -n "$check" ] && kill "$check" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s display.txt ] && break
  sleep 0.1
done
number=$(head -n1 display.txt)
[ -n "$number" ] || { echo "screen check: Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=":$number" SDL_VIDEODRIVER=x11

coproc SHOW { "$program" show expected.ppm; }
check=$SHOW_PID
exec {answer}<&"${SHOW[0]}" {ask}>&"${SHOW[1]}"
if ! read -r -t 60 -u "$answer" line || [ "$line" != ready ]; then
  echo "screen check: the game did not come up"
  exit 1
fi
import -window root -display "$DISPLAY" shot.png
echo done >&"$ask"
wait "$check"
check=""

/usr/bin/convert shot.png -depth 8 shot.ppm
"$program" compare expected.ppm shot.ppm
