#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  ccache                  # keeps compiled objects between builds and clones
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev      # the stand-in host's project file
  libirrlicht-dev         # irrXML, the XML reader the add-ons are built on
  libgraphicsmagick++1-dev  # the stand-in host's picture conversions
  libpugixml-dev          # the XML tree benchmark's reference
  libxml2-utils           # xmllint: the price-list export tests check every written XML file
  xsltproc                # the FileMaker stylesheet test applies it to the own XML export
  libpolyclipping-dev libboost-dev   # polygon clipping references for tests and benchmarks
  libgeos-dev             # the polygon boolean tests' reference
  libcgal-dev             # the stand-in host's 3D model: the terrain's triangulation
  imagemagick             # turns plan drawings into pictures for a person to look at
  fonts-dejavu-core       # the font scripts/make-quantity-pictures.sh writes the quantity pictures' labels in
  librsvg2-bin            # rsvg-convert: plan.svg to PNG (ImageMagick has no SVG reader here)
  clang libclang-rt-dev   # the fuzz targets: clang's libFuzzer (scripts/fuzz.sh)
  libopencv-dev           # the facade raster tests' and benchmarks' reference (never in an add-on or the host)
  libmuparser-dev         # the formula evaluator benchmark's reference
  libnanoflann-dev        # the point-file filter benchmark's reference
  libceres-dev libeigen3-dev  # the length solver benchmark's references (never in an add-on or the host)
  python3                 # draws the facade example's photograph (scripts/draw-facade.py)
  python3-ezdxf           # regenerates the DXF test fixtures and the site-survey example (their make-*.py)
  python3-matplotlib      # the contour slicing benchmark's reference (bench/terrain/ContourSlicing.py)
  file                    # the picture tests compare image types with what file(1) finds
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
