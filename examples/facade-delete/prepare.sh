# The photograph of the session, in the host's home folder: a facade drawn in perspective by scripts/draw-facade.py.
mkdir -p out/facade-delete/home
python3 scripts/draw-facade.py out/facade-delete/home/facade.bmp 480 360 >/dev/null
