#!/usr/bin/env bash
# Shared by ./play and ./test: installs missing Debian packages, then configures
# and builds one CMake preset. Quiet and quick when nothing changed.
set -euo pipefail

STACKMATCH_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev libpng-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libfontconfig-dev fonts-dejavu-core fonts-noto-color-emoji
  nlohmann-json3-dev libsimdjson-dev libssl-dev openssl libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  gnuplot-nox help2man
)

# Only for authoring the sounds and the guide clips (scripts/render-sounds,
# scripts/record-clips) and for measuring a captured mix (ffmpeg's ebur128);
# neither the game nor its tests need them.
STACKMATCH_AUTHORING_PACKAGES=(
  sox libsox-fmt-all fluidsynth fluid-soundfont-gm vorbis-tools ffmpeg
)
# What ./test needs on top: a virtual display and a pointer driver (xdotool)
# for the windowed tests and the window benchmark, the
# style checkers, clang with libFuzzer for the fuzz targets (tests/fuzz), and
# jq for the start-up timing's yardstick.
STACKMATCH_TEST_PACKAGES=(xvfb xauth xdotool clang-format clang-tidy clang jq)
# What scripts/package-test needs on top: a clean Debian root to install the
# package into, and the checkers of its desktop entry and AppStream metadata.
STACKMATCH_PACKAGE_TEST_PACKAGES=(dpkg-dev file debootstrap desktop-file-utils appstream)

stackmatch_install_packages() {
  local missing=() pkg
  for pkg in "${STACKMATCH_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
}

# stackmatch_build PRESET [TARGET...]
stackmatch_build() {
  local preset=$1; shift
  local dir
  case "$preset" in
    release) dir=build/release ;;
    debug-sanitize) dir=build/sanitize ;;
    wasm) dir=build/wasm ;;
    *) echo "unknown preset $preset" >&2; return 2 ;;
  esac
  # Configure afresh when the presets changed since, so a new cache variable
  # reaches existing build folders too.
  if [ ! -f "$dir/build.ninja" ] || [ CMakePresets.json -nt "$dir/CMakeCache.txt" ]; then
    cmake --preset "$preset" >&2
  fi
  if [ $# -gt 0 ]; then
    cmake --build "$dir" --target "$@" >&2
  else
    cmake --build "$dir" >&2
  fi
}
