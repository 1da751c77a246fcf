#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the tests and the demo need.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    patch  # applies the JUCE client mends (cmake/juce-client-patches)
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    libpng-dev libsndfile1-dev
    lv2-dev lilv-utils liblilv-dev sordi
    xvfb xauth libxtst-dev
    fonts-dejavu-core
    sox
    # What the prebuilt validators beside the checkout need at run time (pluginval)
    libasound2 libfreetype6 libpng16-16 libjpeg62-turbo libflac12
    libvorbis0a libvorbisenc2 libvorbisfile3 libogg0 libbrotli1
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All packages are installed."
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
