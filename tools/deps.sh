#!/bin/sh
# Installs everything Pelmora needs to build, run and test on Debian 12.
# Safe to run again: when every package is present it only checks and returns.
set -e
PKGS="cmake g++ make pkg-config googletest libgtest-dev libgmock-dev \
libsdl2-dev libpng-dev zlib1g-dev libfreetype-dev libogg-dev libvorbis-dev \
libopenal-dev xvfb xauth xdotool x11-utils imagemagick python3 librsvg2-bin vorbis-tools \
fonts-dejavu-core fonts-roboto-unhinted fonts-bebas-neue fonts-lobster fonts-jura \
valgrind clang libclang-rt-14-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" != 0 ]; then echo "deps.sh: run as root to install:$missing" >&2; exit 1; fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends $missing
fi
