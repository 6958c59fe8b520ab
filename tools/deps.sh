#!/usr/bin/env bash
# The Debian packages the game needs to build, run and test. Sourced by ./play and ./test, which
# call tiles_install_deps; callers add what only they need (./test: clang with its libFuzzer runtime
# for the fuzz targets, git and clang-format for the format check). Run as a script, it prints
# the build dependencies one a line.

# What building the game and running its suites takes: debian/control's Build-Depends name these
# same packages (tools/check_packaging compares the two in the test run).
TILES_BUILD_DEPENDS=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev fonts-wqy-microhei
  nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libfmt-dev
  libvorbis-dev
  googletest libgtest-dev python3 xvfb xauth appstream desktop-file-utils
)
# What only the benchmarks need.
TILES_BENCH_DEPENDS=(libbenchmark-dev)

tiles_install_deps() {
  local packages=("${TILES_BUILD_DEPENDS[@]}" "${TILES_BENCH_DEPENDS[@]}" "$@")
  local missing=()
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local apt=(apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      apt=(sudo apt-get)
    else
      echo "Missing packages; install them with: sudo apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
    "${apt[@]}" update -qq >/dev/null 2>&1
    if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
      echo "Could not install packages; install them with: sudo apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  printf '%s\n' "${TILES_BUILD_DEPENDS[@]}"
fi
