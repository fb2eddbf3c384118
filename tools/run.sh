#!/usr/bin/env bash
# Sets up the machine, builds the instrument and renders one drop from the
# default patch with the headless host.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
tools/build.sh

mkdir -p out
./build/zorvel-host --out out/drop.wav --rate 48000 --seconds 4 --note 48:100:0

artefacts="$PWD/build/Zorvel_artefacts/Release"
cat <<MSG

Plug-ins built:
  VST3:       $artefacts/VST3/Zorvel.vst3
  LV2:        $artefacts/LV2/Zorvel.lv2
  Standalone: $artefacts/Standalone/Zorvel

Install them for your user with:
  mkdir -p ~/.vst3 ~/.lv2
  cp -r "$artefacts/VST3/Zorvel.vst3" ~/.vst3/
  cp -r "$artefacts/LV2/Zorvel.lv2" ~/.lv2/
MSG
