# The covering parts' library ("Brevanto.Lib", built beside the add-on) where the installed add-on looks
# for it: beside itself in the host's home folder.
mkdir -p out/brevanto-floor/home/addons
cp -r build/addons/Brevanto.Lib out/brevanto-floor/home/addons/
