#!/usr/bin/env bash
# Installs the Debian packages the game, its content generator and its tests need.
# Skips what is already installed; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git python3
  libglfw3-dev libx11-dev libglew-dev libassimp-dev libfreeimage-dev libmeshoptimizer-dev libbullet-dev libglm-dev
  libopenal-dev libvorbis-dev libxxhash-dev libfreetype-dev fonts-dejavu-core espeak-ng
  libgtest-dev libgmock-dev googletest libbenchmark-dev libenet-dev
  xvfb xauth xdotool imagemagick libgl1-mesa-dri mesa-utils
  ffmpeg groff-base
)

# One query for all of them: the ones installed, one name a line (an unknown name only makes
# dpkg-query complain on stderr and end with status 1).
installed=" $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null \
  | awk '$1 == "installed" { print $2 }' | tr '\n' ' ' || true) "
missing=()
for package in "${packages[@]}"; do
  if [[ "$installed" != *" $package "* ]]; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
