#!/usr/bin/env bash
# clang-format over every C++ file of the tree (.clang-format).
#   tools/format.sh           formats them in place
#   tools/format.sh --check   lists the files that are not formatted and exits with 1
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in git clang-format; do
  command -v "$tool" > /dev/null 2>&1 || { echo "format: $tool is needed (apt-get install $tool)" >&2; exit 1; }
done
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "format: git lists no C++ file here (not a checkout?)" >&2; exit 1; }
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" > /dev/null 2>&1; then
      echo "not formatted: $f"
      bad=1
    fi
  done
  [ $bad -eq 0 ] && echo "format: clean"
  exit $bad
fi
clang-format -i "${files[@]}"
