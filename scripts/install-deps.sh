#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
# Usage: scripts/install-deps.sh [extra-package...]
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev          # Qt Core, Gui, Widgets, Xml, Test and their CMake files
    libgl-dev             # Qt6Gui's CMake package asks for the OpenGL headers
    libcurl4-openssl-dev  # version query
    libbenchmark-dev      # bench/
    libxml2-dev           # the topic file's tokenizer (src/topics); bench/: the compile run's floor
    libzip-dev            # configuration archives (src/archive)
    fonts-dejavu-core     # the report's fonts, which the program ships (and the widget tests' font)
    clang-format          # make format-check (run by make test)
    clang-tidy            # the naming check of make format-check
    qt6-translations-l10n # Qt's own texts (standard buttons, file dialogs) in the chosen language
    libmosquitto-dev      # MQTT client of the broker connection test
    libssl-dev            # TLS diagnosis of the broker connection test
    mosquitto             # the broker the broker-test tests start
    mosquitto-clients
    openssl               # certificates made by the broker-test tests
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
