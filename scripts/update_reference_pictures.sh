#!/bin/sh
# Redraws the fixed scene of the drawing tests, the takeover board and the
# ship's screens and makes the results the new reference pictures in
# tests/fixtures/render/reference/, tests/fixtures/takeover/reference/ and
# tests/fixtures/shipsystems/reference/. Run it only when a
# change of the drawn picture is meant, and look at the pictures before you
# commit them.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S "$ROOT" -B "$ROOT/build" -DCORVANE_TESTS=ON >/dev/null
cmake --build "$ROOT/build" -j"$(nproc)" --target corvane_tests
mkdir -p "$ROOT/tests/fixtures/render/reference" "$ROOT/tests/fixtures/takeover/reference" \
  "$ROOT/tests/fixtures/shipsystems/reference"
(cd "$ROOT/build" && CORVANE_UPDATE_REFERENCES=1 ctest -R 'ReferenceScene|TakeoverBoardPicture|ShipScreenPictures' \
  --output-on-failure)
# scene_NAME.bmp is a picture of the render tests, board_NAME.bmp the takeover
# board, ship_screen_NAME.bmp one of the ship's screens.
for bmp in "$ROOT"/build/scene_*.bmp "$ROOT"/build/board_*.bmp "$ROOT"/build/ship_screen_*.bmp; do
  [ -e "$bmp" ] || continue
  name="$(basename "$bmp" .bmp)"
  case "$name" in
    ship_screen_*) folder="tests/fixtures/shipsystems/reference"; name="${name#ship_screen_}" ;;
    board_*) folder="tests/fixtures/takeover/reference" ;;
    *) folder="tests/fixtures/render/reference" ;;
  esac
  /usr/bin/python3 -c "import sys; from PIL import Image; Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2], optimize=True)" \
    "$bmp" "$ROOT/$folder/$name.png"
  rm -f "$bmp"
  echo "updated $folder/$name.png"
done
