# The session's home: the sample price list (with its chapters and prices) in Mensurix's data folder.
home="${EXAMPLE_OUT:?}/home"
mkdir -p "$home/addons/Mensurix_DATA"
cp "examples/takeoff-lists/Sample prices.txt" "$home/addons/Mensurix_DATA/"
