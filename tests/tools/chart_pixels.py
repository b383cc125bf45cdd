"""zustock chart rendered as a reader sees it: the SVG drawn by rsvg-convert,
then the pixels where the chart says a flat bar, the volume axis and the
dates are checked to be drawn (not left the background's colour).

usage: chart_pixels.py ZUSTOCK WORKDIR
"""
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

ZUSTOCK, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)
failures = []
SVG_NS = "{http://www.w3.org/2000/svg}"


def check(cond, what):
    if not cond:
        failures.append(what)


def read_png(path):
    """RGBA pixels of an 8-bit, non-interlaced PNG (what rsvg-convert writes)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, lambda x, y: tuple(rows[y][x * channels:x * channels + 3])


def inked(pixel, x0, y0, x1, y1):
    """Some pixel of the box differs from the white page and the session bands."""
    for y in range(max(0, int(y0)), int(y1) + 1):
        for x in range(max(0, int(x0)), int(x1) + 1):
            r, g, b = pixel(x, y)
            if min(r, g, b) < 200:
                return True
    return False


svg_path, png_path = os.path.join(WORK, "chart.svg"), os.path.join(WORK, "chart.png")
r = subprocess.run([ZUSTOCK, "chart", "--freq", "5", "--out", svg_path, "TXO202108C17200"], capture_output=True,
                   text=True)
if r.returncode != 0:
    raise SystemExit(f"zustock chart: status {r.returncode}: {r.stderr}")
subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
width, height, pixel = read_png(png_path)
root = ET.parse(svg_path).getroot()
check((width, height) == (int(float(root.get("width"))), int(float(root.get("height")))), "png size")

# A bar whose open, high, low and close are equal is drawn: a line across
# its body's place.
flat = [g for g in root.iter(SVG_NS + "g") if "flat" in g.get("class", "").split()]
check(len(flat) > 0, "no flat bar in the chart of TXO202108C17200")
for g in flat[:20]:
    body = next(e for e in g if e.get("class") == "body")
    x, y = float(body.get("x")), float(body.get("y"))
    w, h = float(body.get("width")), float(body.get("height"))
    check(h >= 1, f"flat bar {g.get('data-time')}: body height {h}")
    check(inked(pixel, x, y, x + w, y + h), f"flat bar {g.get('data-time')} leaves no pixel at {x:.0f},{y:.0f}")

# The volume panel has an axis of its own: a line and labelled values.
axis = [e for e in root.iter(SVG_NS + "line") if e.get("class") == "volume-axis"]
check(len(axis) == 1, "no volume axis line")
if axis:
    a = axis[0]
    x, y1, y2 = float(a.get("x1")), float(a.get("y1")), float(a.get("y2"))
    check(all(inked(pixel, x - 1, y, x + 1, y) for y in range(int(y1) + 1, int(y2), 5)), "volume axis line not drawn")
labels = [e for e in root.iter(SVG_NS + "text") if e.get("class") == "volume-label"]
values = [e.text for e in labels]
check(len(labels) >= 2 and values[0] == "0", f"volume labels {values}")
for e in labels:
    x, y = float(e.get("x")), float(e.get("y"))
    check(inked(pixel, x - 6 * len(e.text), y - 9, x, y + 1), f"volume label {e.text} not drawn")

# The time axis names the calendar dates: the night session's two days and
# the day session's.
dates = [e for e in root.iter(SVG_NS + "text") if e.get("class") == "date-label"]
check([e.text for e in dates] == ["2021-07-23", "2021-07-24", "2021-07-26"], f"date labels {[e.text for e in dates]}")
for e in dates:
    x, y = float(e.get("x")), float(e.get("y"))
    check(inked(pixel, x - 30, y - 9, x + 30, y + 1), f"date label {e.text} not drawn")

if failures:
    print("\n".join(failures[:40]))
    sys.exit(1)
print("the chart draws its flat bars, volume axis and dates")
