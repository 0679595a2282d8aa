#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, when missing.
# Idempotent and quiet when everything is present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  clang-14 libclang-rt-14-dev llvm-14
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3
  libxlsxwriter-dev libsimpleini-dev libicu-dev libcurl4-openssl-dev libssl-dev libzint-dev
  fonts-wqy-zenhei qt6-translations-l10n breeze-icon-theme libqt6svg6
  python3-aiosmtpd python3-openpyxl poppler-utils
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
