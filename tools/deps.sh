#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Sourced by ./play and ./test;
# callers add what only they need (./test: a display for the window tests, and clang with its
# libFuzzer runtime for the fuzz targets).
tiles_install_deps() {
  local packages=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
    libfontconfig-dev fonts-wqy-microhei
    nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libfmt-dev
    googletest libgtest-dev libbenchmark-dev
    "$@"
  )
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
