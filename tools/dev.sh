#!/usr/bin/env bash
# Set-up, build and test commands for a fresh Debian machine.
#   tools/dev.sh play   install what is missing, build (build-play/), start the game on the
#                       bundled content in a game folder of its own (build-play/game/)
#   tools/dev.sh test   install what is missing, build (build/), run every test (also under
#                       sanitizers)
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the game needs; the tests need the rest as well.
PLAY_PACKAGES=(cmake g++ make pkg-config git zlib1g-dev libsdl2-dev libepoxy-dev libsdl2-image-dev libsquish-dev
  libassimp-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fonts-liberation2 libglm-dev libstb-dev)
TEST_PACKAGES=(nlohmann-json3-dev libgtest-dev libbenchmark-dev clang clang-tidy clang-format
  libclang-rt-dev python3 faketime
  xvfb xdotool evilwm appstream desktop-file-utils man-db lintian dpkg-dev)
# The commands those packages give that the scripts and tests run: each is checked once
# the packages are in, so a missing one stops the run with its name.
PLAY_COMMANDS=(cmake g++ make pkg-config git tar)
TEST_COMMANDS=(clang clang++ clang-tidy clang-format python3 faketime Xvfb xdotool evilwm appstreamcli
  desktop-file-validate man lintian dpkg-deb dpkg-shlibdeps)

say() { echo "tools/dev.sh: $*" >&2; }

install_missing() {  # install_missing PACKAGE...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null 2>&1; then
      say "missing packages: ${missing[*]}; install them as root (apt-get install ${missing[*]}) or run this as root"
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

require_commands() {  # require_commands COMMAND...
  local missing=()
  for c in "$@"; do command -v "$c" > /dev/null 2>&1 || missing+=("$c"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "missing commands: ${missing[*]} (their packages did not install them)"
  exit 1
}

jobs=$(nproc)

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  # A folder that cannot be configured as asked (another generator or compiler, a cache
  # from elsewhere) is made afresh once.
  if ! cmake -S . -B "$dir" -G "Unix Makefiles" "$@" > "$dir.configure.log" 2>&1; then
    rm -rf "$dir"
    cmake -S . -B "$dir" -G "Unix Makefiles" "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
  fi
  cmake --build "$dir" -j"$jobs"
}

case "${1:-}" in
  play)
    install_missing "${PLAY_PACKAGES[@]}"
    require_commands "${PLAY_COMMANDS[@]}"
    build build-play -DCMAKE_BUILD_TYPE=Release -DPELLIX_TESTS=OFF
    # The game writes its log, high scores, replays and options where it runs: a folder
    # of its own, not the source tree. The shipped files are brought up to date there at
    # each start; what the game wrote stays from one start to the next.
    tools/copy_shipped.sh build-play/game
    exec build-play/pellix --data build-play/game
    ;;
  test)
    install_missing "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    require_commands "${PLAY_COMMANDS[@]}" "${TEST_COMMANDS[@]}"
    # Every tool a test uses is installed by now: a test that finds one missing fails.
    export PELLIX_REQUIRE_TOOLS=1
    tools/format.sh --check
    # The options are given every time, so a folder configured otherwise before (without
    # tests, say) is set right.
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLIX_TESTS=ON -DPELLIX_BENCH=ON -DPELLIX_WERROR=ON \
      -DPELLIX_SANITIZE=OFF -DPELLIX_FUZZ=OFF
    tools/tidy.sh
    (cd build && ctest -j"$jobs" --no-tests=error --output-on-failure | tee ctest.out)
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
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DPELLIX_TESTS=ON -DPELLIX_SANITIZE=ON -DPELLIX_WERROR=ON
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # Mesa's software renderer without worker threads: LeakSanitizer's stop-the-world scan at
    # the end of a GL test has crashed on those threads as they went away.
    export LP_NUM_THREADS=0
    # A test that fails is run once more before it counts: LeakSanitizer's stop-the-world
    # scan at the end of a GL test has crashed now and then ("Tracer caught signal 11") as
    # the driver's threads went away; a fault of the game fails both times.
    (cd build-asan && ctest -j"$jobs" --no-tests=error --repeat until-pass:2 --output-on-failure | tee ctest.out)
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
      summary=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$out" | tail -n 1 || true)
      if [ -z "$summary" ]; then
        say "no tests ran in ${out%/ctest.out} (no summary line in $out)"
        exit 1
      fi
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
