#!/usr/bin/env bash
# Installs the Debian packages the build and tests need. Idempotent: runs
# apt-get update only when something is missing.
set -euo pipefail
PKGS=(cmake g++ ninja-build ccache pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev
  nlohmann-json3-dev zlib1g-dev libzip-dev libenet-dev libasio-dev
  libcpp-httplib-dev libpugixml-dev libstb-dev libpng-dev libturbojpeg0-dev
  fonts-noto-cjk fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev xvfb clang libclang-rt-14-dev zip)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
