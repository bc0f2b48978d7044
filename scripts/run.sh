#!/usr/bin/env bash
# Installs what is missing, builds, and shows the bundled example: its description, and its
# picture drawn off-screen (no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
example=examples/grid-surface.csv
picture=build/grid-surface.png
build/tarvex --info "$example"
build/tarvex --render "$picture" "$example"
echo "picture: $(pwd)/$picture"
