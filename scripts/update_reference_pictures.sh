#!/bin/sh
# Redraws the fixed scene of the drawing tests and the takeover board and makes
# the results the new reference pictures in tests/fixtures/render/reference/
# and tests/fixtures/takeover/reference/. Run it only when a
# change of the drawn picture is meant, and look at the pictures before you
# commit them.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S "$ROOT" -B "$ROOT/build" -DCORVANE_TESTS=ON >/dev/null
cmake --build "$ROOT/build" -j"$(nproc)" --target corvane_tests
mkdir -p "$ROOT/tests/fixtures/render/reference" "$ROOT/tests/fixtures/takeover/reference"
(cd "$ROOT/build" && CORVANE_UPDATE_REFERENCES=1 ctest -R 'ReferenceScene|TakeoverBoardPicture' --output-on-failure)
for bmp in "$ROOT"/build/scene_*.bmp "$ROOT"/build/board_*.bmp; do
  [ -e "$bmp" ] || continue
  name="$(basename "$bmp" .bmp)"
  case "$name" in board_*) folder=takeover ;; *) folder=render ;; esac
  /usr/bin/python3 -c "import sys; from PIL import Image; Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2], optimize=True)" \
    "$bmp" "$ROOT/tests/fixtures/$folder/reference/$name.png"
  rm -f "$bmp"
  echo "updated tests/fixtures/$folder/reference/$name.png"
done
