#!/usr/bin/env bash
# Imports the sample survey into an empty project with the stand-in host: the text point file first,
# then the DXF drawing's contour polylines as survey points joined by constraint lines.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/run-example.sh site-survey
