#!/usr/bin/env bash
# Sets up Vellmoor on a Debian machine: installs the Debian packages that are missing,
# builds, and then starts the game ("play"), runs every test ("test") or runs the benchmarks ("bench").
# Safe to run again: nothing is installed or rebuilt when nothing changed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-}
jobs=$(nproc 2>/dev/null || echo 2)

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-multimedia-dev libgl-dev libssl-dev clang libclang-rt-14-dev
          fonts-liberation xvfb xauth)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

configure_and_build() {
  local dir=$1; shift
  # Configuring again is quick and picks up changed options in an existing build folder.
  cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# The libFuzzer targets, each with the extensions of its seed files under tests/data and data.
fuzz_targets=("FuzzMap:map" "FuzzOrderOfBattle:oob" "FuzzBattle:scn btl" "FuzzParameters:par")
fuzz_seconds=20

# Builds the fuzz targets with clang in build/fuzz and runs them side by side, each for
# fuzz_seconds on its corpus there (the seed files copied in; nothing is written into the
# source tree). Fails when a target finds a crash, whose input stays in build/fuzz/crashes.
run_fuzzers() {
  local dir="$here/build/fuzz" entry name ext i failed=0
  local pids=() names=()
  CC=clang CXX=clang++ configure_and_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLMOOR_FUZZ=ON -DVELLMOOR_TESTS=OFF -DVELLMOOR_GUI=OFF || return 1
  mkdir -p "$dir/crashes"
  for entry in "${fuzz_targets[@]}"; do
    name=${entry%%:*}
    mkdir -p "$dir/corpus/$name"
    for ext in ${entry#*:}; do
      find "$here/tests/data" "$here/data" -type f -name "*.$ext" -exec cp {} "$dir/corpus/$name/" \;
    done
    "$dir/fuzz/$name" -max_total_time="$fuzz_seconds" -artifact_prefix="$dir/crashes/$name-" \
      "$dir/corpus/$name" >"$dir/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "fuzz ${names[$i]}: no crash in ${fuzz_seconds} s ($(grep -o 'Done [0-9]* runs' "$dir/${names[$i]}.log"))"
    else
      echo "fuzz ${names[$i]}: FAILED (log: $dir/${names[$i]}.log)"
      tail -n 40 "$dir/${names[$i]}.log"
      failed=1
    fi
  done
  return "$failed"
}

case "$mode" in
  play)
    install_missing
    configure_and_build "$here/build/play" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLMOOR_TESTS=OFF
    cd "$here/data"
    exec "$here/build/play/qdr/vellmoor" "${@:2}"
    ;;
  test)
    install_missing
    configure_and_build "$here/build/test" -DCMAKE_BUILD_TYPE=Debug -DVELLMOOR_SANITIZE=ON -DVELLMOOR_BENCH=ON
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export TZ=UTC
    fuzz_status=0
    run_fuzzers || fuzz_status=$?
    cd "$here/build/test"
    ctest --output-on-failure -j "$jobs"
    exit "$fuzz_status"
    ;;
  bench)
    install_missing
    configure_and_build "$here/build/bench" -DCMAKE_BUILD_TYPE=Release -DVELLMOOR_BENCH=ON \
      -DVELLMOOR_TESTS=OFF -DVELLMOOR_GUI=OFF
    exec "$here/build/bench/bench/vellmoor_battle_file_bench" "${@:2}"
    ;;
  *)
    echo "usage: tools/setup.sh play|test|bench" >&2
    exit 2
    ;;
esac
