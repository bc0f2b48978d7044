#!/usr/bin/env bash
# Installs the Debian packages tarvex needs to build, run and test; quick when all are there.
# With --list, prints the package list (scripts/check-deps.sh checks the build against it).
set -euo pipefail
packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev llvm lld pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-image-formats-plugins libqt6svg6 libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0
  libgl1-mesa-dri qt6-translations-l10n libgif-dev zlib1g-dev libgtest-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-dejavu-core xvfb xauth xdotool xclip locales
  python3 time
  desktop-file-utils appstream shared-mime-info dpkg-dev file
)
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The number tests run under a German locale, whose decimal point is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
