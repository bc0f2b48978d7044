#!/usr/bin/env bash
# Installs what is missing, builds, and shows the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
example=examples/grid-surface.csv
build/tarvex --info "$example"
