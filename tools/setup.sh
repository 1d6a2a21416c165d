#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the outside checks need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config mold
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries the system uses
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev fonts-dejavu-core
  # benchmark peers
  libsqlite3-dev bwbasic
  # outside checks run by the tests
  python3 python3-olefile python3-numpy python3-scipy libgsf-bin
  gmsh python3-meshio python3-ezdxf libgmsh-dev
  imagemagick libwmf-bin fonts-urw-base35 python3-pil ffmpeg
  # JPEG decoding of saved pictures
  libjpeg-turbo-progs
  calculix-ccx
  # the runtime of the COSMIC-dialect solver that judges the COSMIC decks (../shared/judges)
  libgfortran5
  # the geometry kit (wrapper libraries and the B-spline comparisons) and the tetrahedral mesher
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libtet1.5-dev tetgen
  # the translator front ends: the kit's STEP/IGES exchange, and gmsh's Python module to judge them
  libocct-data-exchange-dev python3-gmsh
  # the display back end, the virtual display its tests run on, and xwininfo that reads its windows
  libx11-dev xvfb xauth x11-utils
  # the X server's input extension, through which the pointer tests press and move
  libxtst-dev
  # the OpenGL module: Mesa's off-screen renderer and the utility library
  libosmesa6-dev libglu1-mesa-dev
  # the job queue's FTP transfer, the local FTP server its tests talk to and the client that checks it
  libcurl4-openssl-dev python3-pyftpdlib curl
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
echo "setup: all packages present"
