#!/usr/bin/env bash
# scripts/check-includes on small trees: each include against the layers is refused and named,
# and what the layers allow passes.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# tree FILE INCLUDE...: a fresh tree in which FILE includes each INCLUDE (with its quotes).
tree() {
  rm -rf "$tmp/t" && mkdir -p "$tmp/t/$(dirname "$1")"
  local file=$1
  shift
  for inc in "$@"; do echo "#include $inc" >>"$tmp/t/$file"; done
}
expect() {  # expect pass|fail NAME
  local out rc
  out=$("$script" "$tmp/t" 2>&1)
  rc=$?
  if [[ $1 == pass && $rc -ne 0 ]] || [[ $1 == fail && $rc -eq 0 ]]; then
    echo "FAILED: $2: expected $1, got rc=$rc: $out"
    failures=$((failures + 1))
  elif [[ $1 == fail && $out != *"$3"* ]]; then
    echo "FAILED: $2: the message does not name '$3': $out"
    failures=$((failures + 1))
  fi
}

refused=(
  "engine/ui/text.cpp|\"game/core/fade.h\""
  "engine/scene/x.h|<content/scenes.h>"
  "engine/audio/x.cpp|\"frontend/window.h\""
  "game/core/x.cpp|\"content/game_host.h\""
  "game/audio/x.cpp|\"app/trace.h\""
  "game/view/x.cpp|<SDL.h>"
  "game/view/y.cpp|<GL/gl.h>"
  "content/x.cpp|\"app/options.h\""
  "frontend/renderer.cpp|\"game/record/data.h\""
  "frontend/renderer.cpp|\"content/levels.h\""
  "engine/core/x.cpp|\"engine/scene/scene_manager.h\""
  "engine/physics/x.cpp|\"engine/ui/canvas.h\""
  "engine/physics/x.cpp|\"engine/view/camera.h\""
  "engine/platform/x.cpp|\"engine/scene/scene_manager.h\""
  "engine/platform/x.cpp|  #  include \"engine/ui/text.h\""
  "game/shell/x.h|\"game/core/main_script.h\""
  "game/vehicles/x.cpp|\"game/actions/rocket.h\""
  "game/economy/money.h|\"game/core/fade.h\""
  "game/audio/x.cpp|\"game/view/input_controller.h\""
  "game/record/x.cpp|\"game/util/towards.h\""
)
for case in "${refused[@]}"; do
  file=${case%%|*}
  inc=${case#*|}
  rm -rf "$tmp/t" && mkdir -p "$tmp/t/$(dirname "$file")"
  echo "#include <vector>" >"$tmp/t/$file"
  echo "$inc" | grep -q include && echo "$inc" >>"$tmp/t/$file" || echo "#include $inc" >>"$tmp/t/$file"
  expect fail "$file including $inc" "$file:2:"
done

tree engine/core/x.cpp '"engine/core/scene.h"' '<glm/glm.hpp>' '<vector>'
expect pass "core including core"
tree engine/platform_ui/x.cpp '"engine/ui/text.h"' '"engine/platform/local_publisher.h"'
expect pass "the publisher's overlay building on ui"
tree content/x.cpp '"game/core/fade.h"' '"engine/ui/text.h"'
expect pass "content on the game and the engine"
tree app/main.cpp '"content/game_host.h"' '"frontend/window.h"' '<SDL.h>'
expect pass "the app on everything"
tree frontend/w.cpp '"engine/ui/text.h"' '<SDL.h>'
expect pass "the window on the engine and SDL"
tree game/hub/x.cpp '"game/core/main_script.h"' '"game/hub/rob_hub.h"' '"game/record/data.h"' '"game/shell/base_ui.h"'
expect pass "the hub on core, itself and the folders below"
tree game/nowhere/x.cpp '"game/record/data.h"'
expect fail "a folder with no place in the order" "game/nowhere: not in GAME_ORDER"
tree game/core/x.cpp '// #include "content/scenes.h" is only a comment'
expect pass "a comment"

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
