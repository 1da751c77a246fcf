#!/usr/bin/env bash
# Shows the plug-in doing its job on this machine: installs what is missing,
# builds both bundles in Release, installs them for this user (~/.vst3 and
# ~/.lv2, replacing older copies) and runs the project's small host, which
# loads each installed bundle through JUCE's VST3 and LV2 hosting, raises each
# fader in turn and prints the measured gain next to the design's. It then
# renders a short WAV file through the plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh --target Velmora_VST3 Velmora_LV2 velmora-host

build=${VELMORA_BUILD_DIR:-build}

artefacts="$build/plugin/Velmora_artefacts/Release"

install_bundle() {
    local from=$1 into=$2
    mkdir -p "$into"
    rm -rf "$into/$(basename "$from")"
    cp -R "$from" "$into/"
    echo "installed $into/$(basename "$from")"
}

install_bundle "$artefacts/VST3/Velmora.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Velmora.lv2" "$HOME/.lv2"

host="$build/tools/velmora-host/velmora-host"
"$host"

render="${VELMORA_DEMO_WAV:-$build/velmora-demo.wav}"
echo
"$host" render --format vst3 --set voice=3 --set air=-2 --set stereo=Both --out "$render"
