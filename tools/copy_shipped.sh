#!/usr/bin/env bash
# Copies the shipped content into a folder: the files git tracks under assets/, so what
# a game run left there (Log.txt, Highscore.txt, replays, options, a saved board) stays
# behind. Without git, or outside a checkout, every file of assets/ but those.
#   tools/copy_shipped.sh DEST
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:?usage: tools/copy_shipped.sh DEST}
mkdir -p "$dest"
if command -v git > /dev/null 2>&1 && git -C "$root" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  (cd "$root/assets" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$dest"
else
  (cd "$root/assets" && tar --exclude=./Log.txt --exclude='./Highscore.txt*' --exclude=./.pellix-lock \
    --exclude=./options.txt --exclude=./Replays --exclude=./Screenshots --exclude=./Boards/Boardsaved.brd \
    -cf - .) | tar -xf - -C "$dest"
fi
