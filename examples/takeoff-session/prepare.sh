# The session's home: the interface in Italian (the outside formats exist only there) and the sample
# price list in Mensurix's data folder.
home="${EXAMPLE_OUT:?}/home"
mkdir -p "$home/settings" "$home/addons/Mensurix_DATA"
# The shared settings file keeps each byte with its two halves swapped.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(((b << 4) & 0xF0) | (b >> 4) for b in b"$Language: 0\r\n"))' \
  > "$home/settings/SelvoPlug-ins.cfg"
cp "examples/takeoff-session/Listino esempio.txt" "$home/addons/Mensurix_DATA/"
