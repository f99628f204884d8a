#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Draws every screen of the reference-picture tests anew and makes the
# results the new reference pictures in tests/fixtures/*/reference/, then
# copies the handheld-size pictures of the main screens into docs/screenshots/
# for the README. Run it only when a change of a drawn picture is meant, and
# look at the pictures before you commit them.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S "$ROOT" -B "$ROOT/build" -DCORVANE_TESTS=ON >/dev/null
cmake --build "$ROOT/build" -j"$(nproc)" --target corvane_tests
# The tests write what they draw into reference_updates/, at each reference's
# path under tests/fixtures/; the pictures of failed comparisons go to
# reference_failures/ and are never taken for references.
UPDATES="$ROOT/build/reference_updates"
rm -rf "$UPDATES"
(cd "$ROOT/build" && CORVANE_UPDATE_REFERENCES=1 ctest -R 'ReferencePictures' --output-on-failure)
[ -d "$UPDATES" ] || { echo "no reference picture was drawn" >&2; exit 1; }
to_png() {
  /usr/bin/python3 -c "import sys; from PIL import Image; Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2], optimize=True)" \
    "$1" "$2"
}
drawn="$(mktemp)"
trap 'rm -f "$drawn"' EXIT
find "$UPDATES" -name '*.bmp' | sort | while read -r bmp; do
  rel="${bmp#"$UPDATES"/}"
  png="tests/fixtures/${rel%.bmp}.png"
  mkdir -p "$(dirname "$ROOT/$png")"
  to_png "$bmp" "$ROOT/$png"
  echo "$png" >>"$drawn"
  echo "updated $png"
done
# A reference no test draws any more goes.
for png in "$ROOT"/tests/fixtures/*/reference/*.png; do
  [ -e "$png" ] || continue
  rel="${png#"$ROOT"/}"
  grep -qxF "$rel" "$drawn" || { rm -f "$png"; echo "removed $rel"; }
done
# The README shows the main screens at the handheld's 320 x 240.
mkdir -p "$ROOT/docs/screenshots"
for screen in briefing deck console_menu droid_page_data deck_map lift takeover_board main_menu highscores defeat; do
  cp "$ROOT/tests/fixtures/render/reference/${screen}_half.png" "$ROOT/docs/screenshots/${screen}_320x240.png"
done
echo "copied the main screens at 320 x 240 into docs/screenshots/"
