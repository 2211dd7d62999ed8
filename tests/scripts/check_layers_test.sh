#!/usr/bin/env bash
# scripts/check-layers on a small tree of its own: every arrow that the
# layers allow passes, and each kind of wrong arrow fails, naming its file.
#
#   check_layers_test.sh CHECK_LAYERS WORK_DIR
set -uo pipefail
check=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work" && mkdir -p "$work" || exit 2
cd "$work" || exit 2
git init -q . || exit 2
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

# Writes a source file of the given lines.
put() {
  local file=$1; shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
  git add "$file"
}

# Every arrow that points down, or stays within its folder.
put platform/canvas.h '#include <cstdint>' '#include "platform/windows_types.h"'
put platform/hosted/queue.cpp '#include "platform/hosted/queue.h"' '#include "platform/window.h"'
put platform/sdl/video.cpp '#include <SDL.h>' '#include "platform/hosted/host_device.h"'
put platform/web/canvas.cpp '#include <emscripten/html5.h>' '#  include "platform/hosted/host_device.h"'
put platform/win32/window.cpp '#include <windows.h>' '#include "platform/window.h"'
put platform/win32/bitmap.cpp '#include "platform/shared/bmp_file.h"'
put platform/shared/bmp_file.cpp '#include "platform/shared/pixel_format.h"' '#include "platform/data_file.h"'
put platform/pads/polled_pads.cpp '#include "platform/pads/pad_keys.h"' '#include "platform/virtual_keys.h"'
put platform/hosted/pad_events.cpp '#include "platform/pads/pad_keys.h"' '#include "platform/shared/pixel_format.h"'
put platform/web/device.cpp '#include "platform/pads/polled_pads.h"'
put tests/fuzz/picture_fuzz.cpp '#include "platform/shared/bmp_file.h"'
put tests/display/fake_display.cpp '#include "platform/shared/pixel_format.h"'
put game/snake.cpp '#include "game/board.h"' '#include "platform/canvas.h"'
put display/frame.cpp '#include "game/field.h"' '#include "platform/direct_draw.h"'
put app/loop.cpp '#include "display/frame_presentation.h"' '#include "game/game_states.h"'
put tests/platform/sdl/window_test.cpp '#include <SDL.h>' '#include "platform/sdl/window_object.h"'
put tests/support/googletest/auto_handle.cpp '#include <windows.h>'
put bench/pace.cpp '#include <SDL.h>' '#include "platform/sdl/presenter.h"'
put tests/app/shell_test.cpp '#include "app/application.h"' '#include "display/display_setup.h"'
put replay/main.cpp '#include "app/application.h"' '#include "platform/replay/replay_session.h"'
put README.md '#include "app/application.h" in a text that is no source'
if ! output=$(bash "$check" "$work"); then
  fail "the tree whose arrows all point down does not pass: $output"
fi

# Each case: the file, its line, and what the complaint says.
cases=(
  'platform/canvas.cpp|#include "game/palette.h"|reaches up into game/'
  'platform/sdl/video.cpp|#include "display/display_objects.h"|reaches up into display/'
  'platform/win32/window.cpp|#include "app/application.h"|reaches up into app/'
  'platform/hosted/queue.cpp|#include "game/snake.h"|reaches up into game/'
  'game/snake.cpp|#include "display/display_objects.h"|reaches up into display/'
  'game/board.cpp|  #  include "app/application.h"|reaches up into app/'
  'display/frame.cpp|#include "app/application.h"|reaches up into app/'
  'platform/hosted/queue.cpp|#include "platform/sdl/window_object.h"|includes a host device'
  'platform/hosted/bitmaps.cpp|#include "platform/web/canvas.h"|includes a host device'
  'platform/hosted/surfaces.cpp|#include "platform/win32/bridge.h"|includes a host device'
  'platform/canvas.cpp|#include "platform/hosted/queue.h"|the shared core'
  'platform/canvas.cpp|#include "platform/shared/pixel_format.h"|the shared core'
  'platform/clock.cpp|#include "platform/pads/stick_arrows.h"|the shared core'
  'platform/pads/pad_keys.cpp|#include "platform/hosted/pad_events.h"|includes a back end'
  'platform/shared/bmp_file.cpp|#include "platform/hosted/host_device.h"|includes a back end'
  'platform/shared/pixel_format.cpp|#include "platform/win32/windows_bridge.h"|includes a back end'
  'platform/pads/polled_pads.cpp|#include "platform/sdl/gamepads.h"|includes a back end'
  'game/snake.cpp|#include "platform/shared/bitmap_objects.h"|the back ends'"'"' shared code'
  'display/frame.cpp|#include "platform/shared/pixel_format.h"|the back ends'"'"' shared code'
  'game/key_actions.cpp|#include "platform/pads/polled_pads.h"|the pads'"'"' rules'
  'app/loop.cpp|#include "platform/pads/pad_keys.h"|the pads'"'"' rules'
  'display/frame.cpp|#include "platform/sdl/presenter.h"|reaches into a back end'
  'app/loop.cpp|#include "platform/hosted/queue.h"|reaches into a back end'
  'app/loop.cpp|#include "platform/replay/replay_session.h"|reaches into a back end'
  'replay/main.cpp|#include "platform/hosted/host_device.h"|reaches into a back end'
  'game/snake.cpp|#include <SDL.h>|includes SDL'
  'platform/hosted/queue.cpp|#include <SDL2/SDL_events.h>|includes SDL'
  'platform/web/canvas.cpp|#include "SDL.h"|includes SDL'
  'platform/sdl/video.cpp|#include <emscripten.h>|includes Emscripten'
  'app/loop.cpp|#include <emscripten/emscripten.h>|includes Emscripten'
  'platform/sdl/video.cpp|#include <windows.h>|includes the Windows headers'
  'platform/hosted/surfaces.cpp|#include <DDraw.h>|includes the Windows headers'
  'tests/support/frame_harness.cpp|#include <windows.h>|includes the Windows headers'
  'display/frame.cpp|#ifdef _WIN32|asks which platform'
  'game/snake.cpp|#if defined(__EMSCRIPTEN__)|asks which platform'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line says <<<"$entry"
  saved=$(mktemp)
  existed=0
  if [ -f "$file" ]; then existed=1; cp "$file" "$saved"; fi
  put "$file" "$line"
  if output=$(bash "$check" "$work"); then
    fail "$file with '$line' passes"
  elif ! grep -F "$file" <<<"$output" | grep -Fq "$says"; then
    fail "$file with '$line' fails without saying '$says': $output"
  fi
  if [ $existed -eq 1 ]; then cp "$saved" "$file"; git add "$file"; else git rm -q -f "$file"; fi
  rm -f "$saved"
done

[ $failures -eq 0 ] && echo "check-layers: ${#cases[@]} wrong arrows caught, the right ones pass"
exit $((failures > 0))
