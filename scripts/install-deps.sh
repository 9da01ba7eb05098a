#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the main job need.
# Idempotent and non-interactive; does nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-pdf-dev
  libgl-dev libx11-dev
  postgresql
  libreoffice-core libreoffice-writer libreoffice-dev libreoffice-script-provider-python
  xvfb xauth
  libgtest-dev libgmock-dev
  fonts-dejavu fonts-liberation2
  cups cups-client printer-driver-cups-pdf
  poppler-utils libqpdf-dev
  breeze-icon-theme libqt6svg6
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run as root (or with sudo) to install them" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
