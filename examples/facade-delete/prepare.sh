# The photograph of the session, in the host's home folder: a facade drawn in perspective by scripts/draw-facade.py.
mkdir -p "${EXAMPLE_OUT:?}/home"
python3 scripts/draw-facade.py "${EXAMPLE_OUT:?}/home/facade.bmp" 480 360 >/dev/null
