#!/usr/bin/env bash
# Sets up Vellmoor on a Debian machine: installs the Debian packages that are missing,
# builds, and then either starts the game ("play") or runs every test ("test").
# Safe to run again: nothing is installed or rebuilt when nothing changed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-}
jobs=$(nproc 2>/dev/null || echo 2)

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-multimedia-dev libgl-dev libssl-dev clang libclang-rt-14-dev)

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
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$here" -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" -j "$jobs"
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
    configure_and_build "$here/build/test" -DCMAKE_BUILD_TYPE=Debug -DVELLMOOR_SANITIZE=ON
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export TZ=UTC
    cd "$here/build/test"
    ctest --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: tools/setup.sh play|test" >&2
    exit 2
    ;;
esac
