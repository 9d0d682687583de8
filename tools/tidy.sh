#!/usr/bin/env bash
# clang-tidy with the project's short list of checks (.clang-tidy) over every source file
# of src/, on the compile commands of a build folder of its own (build-tidy/). Exits with
# 1 when a check finds anything.
#   tools/tidy.sh
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in git clang-tidy cmake; do
  command -v "$tool" > /dev/null 2>&1 || { echo "tidy: $tool is needed (apt-get install $tool)" >&2; exit 1; }
done
sources=$(git ls-files 'src/*.cpp')
[ -n "$sources" ] || { echo "tidy: git lists no source file here (not a checkout?)" >&2; exit 1; }
cmake -S . -B build-tidy -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DPELLIX_TESTS=OFF > build-tidy.configure.log 2>&1 || { cat build-tidy.configure.log; exit 1; }
out=$(printf '%s\n' "$sources" | xargs -P "$(nproc)" -n 4 clang-tidy -p build-tidy --quiet 2>&1 || true)
if printf '%s\n' "$out" | grep -E '(warning|error):' > /dev/null; then
  printf '%s\n' "$out" | grep -v ' warnings\? generated\.$'
  echo "tidy: findings above"
  exit 1
fi
echo "tidy: clean"
