#!/usr/bin/env bash
# Sets up Vellmoor on a Debian machine: installs the Debian packages that are missing,
# builds, and then starts the game ("play"), runs every test ("test"), runs the benchmarks ("bench")
# or searches longer with the fuzz targets ("fuzz").
# Safe to run again: nothing is installed or rebuilt when nothing changed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-}
jobs=$(nproc 2>/dev/null || echo 2)

# libclang-rt-dev is the sanitizer and fuzzer run-time of Debian's default clang, whatever its version.
# xpdf shows the manuals: it takes a named destination on its command line, so each dialog's
# Help button opens the user's manual at the dialog's section.
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-multimedia-dev libgl-dev libssl-dev clang libclang-rt-dev sox libcli11-dev
          clang-format-14 fonts-liberation xvfb xauth xdotool imagemagick groff poppler-utils ffmpeg
          gstreamer1.0-plugins-good lld xpdf)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: cannot install ${missing[*]}: not root and no sudo; install them as root and run again" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

configure_and_build() {
  local dir=$1; shift
  # Configuring again is quick and picks up changed options in an existing build folder.
  cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# The libFuzzer targets, each with the extensions of its seed files under tests/data and data
# (none: the target starts from its own inputs).
# Its committed corpus, fuzz/corpus/NAME (inputs that once crashed it among them), is replayed too.
fuzz_targets=("FuzzMap:map" "FuzzOrderOfBattle:oob" "FuzzBattle:scn btl" "FuzzParameters:par"
              "FuzzAIRecords:ai" "FuzzWaveFile:wav" "FuzzDecrypt:" "FuzzBmp:bmp"
              "FuzzMessage:" "FuzzBattleMessage:" "FuzzRecord:btr btx" "FuzzPeerFrame:" "FuzzPeerHandshake:"
              "FuzzPbemFile:bte btt" "FuzzSignedPbemFile:" "FuzzSealedPbemTurn:scn btl"
              "FuzzSoundTable:dat" "FuzzStartFileDetails:scn btl")
fuzz_dir="$here/build/fuzz"
# The short search of the test command: a fixed seed and a fixed number of inputs per target,
# so that it fails only for a reason. Slow targets get fewer inputs.
fuzz_seed=1813
fuzz_default_runs=10000
declare -A fuzz_runs=([FuzzBattle]=2000 [FuzzWaveFile]=2000 [FuzzBattleMessage]=2000 [FuzzSealedPbemTurn]=2000)

build_fuzzers() {
  local names=() entry
  for entry in "${fuzz_targets[@]}"; do names+=("${entry%%:*}"); done
  CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLMOOR_FUZZ=ON -DVELLMOOR_TESTS=OFF -DVELLMOOR_GUI=OFF -DVELLMOOR_UNITY=ON -DVELLMOOR_WERROR="$werror" >/dev/null
  cmake --build "$fuzz_dir" -j "$jobs" --target "${names[@]}"
}

# Fills corpus/NAME afresh with the seed files and the committed corpus of each target.
prepare_corpus() {
  local corpus=$1 entry name ext
  for entry in "${fuzz_targets[@]}"; do
    name=${entry%%:*}
    rm -rf "$corpus/$name"
    mkdir -p "$corpus/$name"
    for ext in ${entry#*:}; do
      find "$here/tests/data" "$here/data" -type f -name "*.$ext" -exec cp {} "$corpus/$name/" \;
    done
    if [ -d "$here/fuzz/corpus/$name" ]; then
      cp "$here/fuzz/corpus/$name"/* "$corpus/$name/" 2>/dev/null || true
    fi
  done
}

# Starts every target in the background with the given libFuzzer flags on its corpus under
# build/fuzz; fuzz_pids and fuzz_names list them. Crash inputs stay in build/fuzz/crashes.
start_fuzzers() {
  local corpus=$1; shift
  local entry name
  fuzz_pids=() fuzz_names=()
  mkdir -p "$fuzz_dir/crashes"
  for entry in "${fuzz_targets[@]}"; do
    name=${entry%%:*}
    "$fuzz_dir/fuzz/$name" "$@" $(fuzz_extra_flags "$name") -artifact_prefix="$fuzz_dir/crashes/$name-" \
      "$corpus/$name" >"$fuzz_dir/$name.log" 2>&1 &
    fuzz_pids+=($!)
    fuzz_names+=("$name")
  done
}

fuzz_extra_flags() { :; }
short_search_flags() { echo "-runs=${fuzz_runs[$1]:-$fuzz_default_runs}"; }

# Waits for the started targets; fails when one of them found a crash.
wait_fuzzers() {
  local i failed=0 log
  for i in "${!fuzz_pids[@]}"; do
    log="$fuzz_dir/${fuzz_names[$i]}.log"
    if wait "${fuzz_pids[$i]}"; then
      echo "fuzz ${fuzz_names[$i]}: no crash ($(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" || echo 'corpus replayed'))"
    else
      echo "fuzz ${fuzz_names[$i]}: FAILED (log: $log)"
      tail -n 40 "$log"
      failed=1
    fi
  done
  return "$failed"
}

# Every tracked .cpp and .h is laid out as .clang-format says. Version 14 is named: another
# version lays the same options out a little differently.
check_format() {
  if ! git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "format: not a git checkout, so the tracked files are unknown; not checked"
    return 0
  fi
  local count
  count=$(git -C "$here" ls-files '*.cpp' '*.h' | wc -l)
  mkdir -p "$here/build"
  if (cd "$here" && git ls-files -z '*.cpp' '*.h' |
        xargs -0 -P "$jobs" -n 40 clang-format-14 --dry-run --Werror 2>"$here/build/format.log"); then
    echo "format: $count files laid out as .clang-format says"
  else
    grep -o '^[^:]*\.\(cpp\|h\):' "$here/build/format.log" | sort -u | sed 's/:$//; s/^/format: not laid out: /'
    echo "format: run clang-format-14 -i on the files above"
    return 1
  fi
}

# Prints the tests that skipped themselves (a missing device or program), so that a test that
# cannot run here is seen, not taken for a pass.
report_skipped() {
  local log=$1 skipped
  skipped=$(grep -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
  if [ -z "$skipped" ]; then
    echo "skipped tests: 0"
  else
    echo "skipped tests: $(printf '%s\n' "$skipped" | wc -l)"
    printf '%s\n' "$skipped"
  fi
}

werror=OFF
[ -n "${CI:-}" ] && werror=ON

case "$mode" in
  play)
    install_missing
    configure_and_build "$here/build/play" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLMOOR_TESTS=OFF
    cd "$here/build/play/home"
    exec "$here/build/play/qdr/vellmoor" "${@:2}"
    ;;
  test)
    install_missing
    # Line tables are all the sanitizers' stack traces need; fuller debug information only
    # slows the build of every test program. -Og builds as fast as -O0 and inlines the small
    # functions the drawing and the engine call in their loops: the tests take a third less.
    configure_and_build "$here/build/test" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -Og" \
      -DVELLMOOR_SANITIZE=ON -DVELLMOOR_BENCH=ON -DVELLMOOR_UNITY=ON -DVELLMOOR_WERROR="$werror"
    build_fuzzers
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export TZ=UTC
    # The fuzz targets replay their corpus and search a little while the tests run.
    prepare_corpus "$fuzz_dir/corpus"
    fuzz_extra_flags() { short_search_flags "$1"; }
    start_fuzzers "$fuzz_dir/corpus" -seed="$fuzz_seed"
    test_status=0
    # Two more tests than processors: the tests that drive a program on an X server spend most
    # of their time waiting for its windows, and the others use the processors meanwhile.
    (cd "$here/build/test" && ctest --output-on-failure -j "$((jobs + 2))") 2>&1 | tee "$here/build/test/ctest.log" ||
      test_status=$?
    report_skipped "$here/build/test/ctest.log"
    format_status=0
    check_format || format_status=$?
    fuzz_status=0
    wait_fuzzers || fuzz_status=$?
    [ "$test_status" -eq 0 ] && [ "$format_status" -eq 0 ] && [ "$fuzz_status" -eq 0 ]
    ;;
  fuzz)
    # A longer random search: tools/setup.sh fuzz [seconds per target, default 600]. Its corpus
    # grows in build/fuzz/search; a crash found there goes into fuzz/corpus/NAME with its fix.
    install_missing
    build_fuzzers
    seconds=${2:-600}
    [ -d "$fuzz_dir/search" ] || prepare_corpus "$fuzz_dir/search"
    start_fuzzers "$fuzz_dir/search" -max_total_time="$seconds"
    wait_fuzzers
    ;;
  bench)
    install_missing
    configure_and_build "$here/build/bench" -DCMAKE_BUILD_TYPE=Release -DVELLMOOR_BENCH=ON -DVELLMOOR_TESTS=OFF
    # The window, map view and network benchmarks draw off screen.
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    failed=()
    for program in "$here"/build/bench/bench/vellmoor_*_bench; do
      echo "== $(basename "$program")"
      "$program" "${@:2}" || failed+=("$(basename "$program")")
    done
    if [ "${#failed[@]}" -gt 0 ]; then
      echo "failed: ${failed[*]}" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: tools/setup.sh play|test|bench|fuzz" >&2
    exit 2
    ;;
esac
