#!/usr/bin/env bash
# Renders the committed PNG icons from the SVG, after the SVG changes, and
# packs them into the Windows icon the executable carries.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh librsvg2-bin python3
svg=data/icons/calculator.svg
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" "$svg" --output "data/icons/${size}.png"
done
# The build makes the copy compiled into the program from these.
echo "rendered data/icons/{16,32,48,64,128,256}.png"

# An .ico may hold PNG images as they are (Windows Vista and later); the
# sizes are those Explorer and the task bar ask for.
python3 - data/icons/calculator.ico data/icons/{16,32,48,256}.png <<'PY'
import struct, sys
out, pngs = sys.argv[1], sys.argv[2:]
images = [open(p, "rb").read() for p in pngs]
entries, offset = b"", 6 + 16 * len(images)
for data in images:
    width, height = struct.unpack(">II", data[16:24])
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(out, "wb") as f:
    f.write(struct.pack("<HHH", 0, 1, len(images)) + entries + b"".join(images))
PY
echo "packed data/icons/calculator.ico"
