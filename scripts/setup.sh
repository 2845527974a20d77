#!/usr/bin/env bash
# Installs the Debian packages the build needs, and nothing when everything is present.
set -euo pipefail
packages=(
  cmake make g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfreetype-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libpng-dev libcpp-httplib-dev
  libgeos-dev libpotrace-dev librsvg2-dev libcairo2-dev libjpeg-dev libgif-dev
  libgtest-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  fonts-quicksand fonts-dejavu-core
  openjdk-17-jdk-headless xdg-utils xdg-user-dirs
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
