# The photograph of the session: a facade drawn in perspective by scripts/draw-facade.py.
mkdir -p out/facade-straighten
python3 scripts/draw-facade.py out/facade-straighten/facade.bmp 480 360 >/dev/null
