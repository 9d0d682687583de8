#!/usr/bin/env bash
# Copies the shipped content into a folder: the files git tracks under assets/, so what
# a game run left there (Log.txt, Highscore.txt, replays, options, a saved board) stays
# behind. Without git, or outside a checkout of its own, every file of assets/ but those.
#   tools/copy_shipped.sh DEST
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:?usage: tools/copy_shipped.sh DEST}
mkdir -p "$dest"
# A tree copied into an ignored folder of another checkout (as tools/bench.sh --compare
# does) is no checkout of its own: its files are not the ones that checkout tracks.
top=$(git -C "$root" rev-parse --show-toplevel 2> /dev/null || true)
if command -v git > /dev/null 2>&1 && [ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$(cd "$root" && pwd -P)" ]; then
  (cd "$root/assets" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$dest"
else
  (cd "$root/assets" && tar --exclude=./Log.txt --exclude='./Highscore.txt*' --exclude=./.pellix-lock \
    --exclude=./options.txt --exclude=./Replays --exclude=./Screenshots --exclude=./Boards/Boardsaved.brd \
    -cf - .) | tar -xf - -C "$dest"
fi
