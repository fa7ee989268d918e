#!/usr/bin/env bash
# Installs every Debian package the build, the app and the tests need; quick
# when they are already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build pkg-config ccache mold g++ clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-httpserver-dev
  qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qcoro-qt6-dev
  libmpv-dev libqrencode-dev libzxing-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  qtkeychain-qt6-dev nlohmann-json3-dev libsimdjson-dev libpugixml-dev libtag1-dev unicode-data
  libqt6sql6-sqlite libsqlite3-dev qt6-qpa-plugins libqt6svg6 qt6-image-formats-plugins
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qtquick-dialogs qml6-module-qtquick-shapes
  qml6-module-qt-labs-platform qml6-module-qt-labs-settings qml6-module-qt-labs-qmlmodels
  qml6-module-qt-labs-folderlistmodel
  qml6-module-qtcore qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  fonts-noto-cjk xvfb xauth sox ffmpeg gnome-keyring libsecret-tools dbus dbus-x11 python3
  xdotool libxcb-keysyms1-dev desktop-file-utils
  at-spi2-core python3-pyatspi xclip
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
