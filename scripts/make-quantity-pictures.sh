#!/usr/bin/env bash
# Makes the quantity pictures of the take-off add-on's object library (resources/Mensurix.Lib), one JPEG
# per name read from standard input ("21_WI_volume.jpg"): a plain 160 x 120 card with the element kind and
# the quantity's name. The names are those the test QuantityPictures.EveryQuantityHasItsPictureInTheObjectLibrary
# lists as missing:
#   ctest -R QuantityPictures --output-on-failure | grep '\.jpg$' | scripts/make-quantity-pictures.sh
# "Mensurix_empty.jpg" (no quantity chosen) is a blank card.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/resources/Mensurix.Lib"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
convert=/usr/bin/convert
declare -A kinds=(
  [W]=Wall [C]=Column [B]=Beam [WI]=Window [D]=Door [ST]=Stair [SL]=Skylight [MEP]="MEP object" [O]=Object
  [L]=Lamp [S]=Slab [R]=Roof [M]=Mesh [Z]=Zone [F]=Fill [LN]=Line [P]=Polyline [A]="Arc / circle"
  [SPL]=Spline [CW]="Curtain wall" [CWF]="CW frame" [CWP]="CW panel" [CWJ]="CW junction" [CWA]="CW accessory"
)
while read -r name; do
  name="${name//[[:space:]]/}"
  [ -z "$name" ] && continue
  case "$name" in
    */*|*..*) echo "skipped: $name" >&2; continue ;;
  esac
  card=(-size 160x120 xc:white -fill none -stroke '#808080' -draw "rectangle 4,4 155,115")
  if [ "$name" != "Mensurix_empty.jpg" ]; then
    base="${name%.jpg}"
    number="${base%%_*}"; rest="${base#*_}"
    letter="${rest%%_*}"; quantity="${rest#*_}"
    kind="${kinds[$letter]:-$letter}"
    card+=(-stroke none -fill '#303030' -font "$font" -pointsize 13 -annotate +12+30 "$kind"
           -fill black -pointsize 12 -annotate +12+62 "$quantity" -fill '#808080' -pointsize 10
           -annotate +12+104 "$number")
  fi
  # Colour JPEGs (three components), as pictures usually are.
  "$convert" "${card[@]}" -strip -type TrueColor -quality 80 "$out/$name"
done
