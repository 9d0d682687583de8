#!/usr/bin/env bash
# Set-up, build and test commands for a fresh Debian machine.
#   tools/dev.sh play   install what is missing, build, start the game on the bundled content
#   tools/dev.sh test   install what is missing, build, run every test (also under sanitizers)
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the game needs; the tests need the rest as well.
PLAY_PACKAGES=(cmake g++ make pkg-config zlib1g-dev libsdl2-dev libepoxy-dev libsdl2-image-dev libsquish-dev
  libassimp-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fonts-liberation2 libglm-dev libstb-dev)
TEST_PACKAGES=(nlohmann-json3-dev libgtest-dev libbenchmark-dev clang clang-tidy clang-format
  libclang-rt-dev python3
  xvfb xdotool evilwm appstream desktop-file-utils man-db)

install_missing() {  # install_missing PACKAGE...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

jobs=$(nproc)

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G "Unix Makefiles" "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j"$jobs"
}

case "${1:-}" in
  play)
    install_missing "${PLAY_PACKAGES[@]}"
    build build -DCMAKE_BUILD_TYPE=Release -DPELLIX_TESTS=OFF
    exec build/pellix --data assets
    ;;
  test)
    install_missing "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    tools/format.sh --check
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLIX_BENCH=ON -DPELLIX_WERROR=ON
    tools/tidy.sh
    (cd build && ctest -j"$jobs" --output-on-failure | tee ctest.out)
    # The benchmarks are built so they keep compiling; the allocation count is no timing
    # and must stay at zero in every steady-state frame.
    build/bench_frame_allocations
    # The runner contract's checker sits beside the repository on the team's machines and
    # in CI; a user's clone has none.
    if [ -f ../shared/contract/check_contract.py ]; then
      python3 ../shared/contract/check_contract.py build/pellix --all --wave2
    else
      echo "contract check skipped: no ../shared/contract/check_contract.py beside this clone"
    fi
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DPELLIX_SANITIZE=ON -DPELLIX_WERROR=ON
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # Mesa's software renderer without worker threads: LeakSanitizer's stop-the-world scan at
    # the end of a GL test has crashed on those threads as they went away.
    export LP_NUM_THREADS=0
    (cd build-asan && ctest -j"$jobs" --output-on-failure | tee ctest.out)
    tools/soak.sh build-asan "${SOAK_FRAMES:-50000}"
    if ls fuzz/*.cpp > /dev/null 2>&1; then
      build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLIX_FUZZ=ON -DPELLIX_TESTS=OFF -DPELLIX_WERROR=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
      tools/run_fuzzers.sh build-fuzz "${FUZZ_SECONDS:-20}"
    fi
    # One closing line over both test runs (the plain and the sanitized build).
    passed=0
    failed=0
    for out in build/ctest.out build-asan/ctest.out; do
      summary=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$out" | tail -n 1)
      total=${summary##* out of }
      bad=$(echo "$summary" | sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/')
      passed=$((passed + total - bad))
      failed=$((failed + bad))
    done
    echo "tests: $passed passed, $failed failed"
    ;;
  *)
    echo "usage: tools/dev.sh play|test" >&2
    exit 2
    ;;
esac
