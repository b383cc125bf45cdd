#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/:
small files cut from the bundled data set and from the tests' fixtures.
Run from anywhere; the files it writes are committed."""
import gzip
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def bundled_futures(lines):
    with gzip.open(os.path.join(ROOT, "data/taifex-2021-07-26/futures.csv.gz"), "rt") as f:
        header = f.readline()
        rows = [line for line in f if ",TX,202108," in line]
    return header + "".join(rows[:lines])


def gzip_member(text, mtime=0):
    return gzip.compress(text.encode(), mtime=mtime)


def data_file():
    text = bundled_futures(40)
    whole = gzip_member(text)
    write("data_file_fuzz", "plain.csv", text)
    write("data_file_fuzz", "whole.gz", whole)
    half = text.index("\n", len(text) // 2) + 1
    write("data_file_fuzz", "two-members.gz", gzip_member(text[:half]) + gzip_member(text[half:]))
    write("data_file_fuzz", "no-trailer.gz", whole[:-8])
    write("data_file_fuzz", "trailing.gz", whole + b"20210726,TX,202108,134500,1,2,\n")
    # A raw deflate stream with a full flush after the first line, cut there.
    z = zlib.compressobj(6, zlib.DEFLATED, 16 + 15)
    first = text.index("\n") + 1
    cut = z.compress(text[:first].encode()) + z.flush(zlib.Z_FULL_FLUSH)
    write("data_file_fuzz", "cut-at-line.gz", cut)


def record_readers():
    # [0] header type - 1, [1] tick type - 1, [2..3] header size - 1,
    # [4..5] tick size - 1, [6] symbol type, [7] records; then the bytes.
    def seed(header_type, tick_type, header_size, tick_size, symbol_type, records):
        prefix = bytes([header_type - 1, tick_type - 1]) + struct.pack("<HH", header_size - 1, tick_size - 1)
        prefix += bytes([symbol_type, records])
        body = b"".join(struct.pack("<i", v) for v in (20210726, 84500, 17409, 17411, 17380, 17473, 47, 55) * 40)
        return prefix + body[: header_size + tick_size * records]

    # The bundled symbols: futures (header 12 of 123 bytes), stocks
    # (header 21 of 311 bytes), both with trade ticks of type 1, 29 bytes.
    write("record_readers_fuzz", "futures", seed(12, 1, 123, 29, 8, 2))
    write("record_readers_fuzz", "stock", seed(21, 1, 311, 29, 1, 2))
    write("record_readers_fuzz", "test-header", seed(1, 1, 64, 32, 1, 3))
    write("record_readers_fuzz", "short", seed(27, 78, 8, 4, 6, 1))


def ext_attr():
    def record(attr_id, text):
        raw = text.encode()[:128]
        return struct.pack("<h", attr_id) + raw + b"\0" * (128 - len(raw))

    write("ext_attr_fuzz", "warrant", b"\x02" + record(1, "Kind='W' Strike='100.5' Ratio=\"0.5\"") + record(2, "SubKind='x' Kind='y'"))
    write("ext_attr_fuzz", "unended", b"\x00" + record(3, "Kind='" + "z" * 200))


def spread_table():
    source = open(os.path.join(ROOT, "src/attr/DefaultSpreadTable.cpp")).read()
    xml = re.search(r'R"xml\((.*?)\)xml"', source, re.S).group(1)
    prices = struct.pack("<iiii", 1740900, 999, 50000, 2147483600)
    write("spread_table_fuzz", "built-in.xml", b"\x00\x02" + prices + xml.encode())

    def entry(type_, dp, step, rules):
        out = struct.pack("<HhhH", type_, dp, step, 0)
        for i in range(16):
            lo, hi, st = rules[i] if i < len(rules) else (0, 0, 0)
            out += struct.pack("<iihh", lo, hi, st, 0)
        return out

    records = entry(510, 0, 1, []) + entry(17, 1, 0, [(0, 200, 2), (200, 1000, 10), (1000, -1, 20)])
    write("spread_table_fuzz", "engine-records", b"\x01\x01" + prices + records)


def info_documents():
    def table(items):
        return '<?xml version="1.0" encoding="UTF-8"?>\r\n<Result><Symbol>' + items + "</Symbol></Result>"

    items = '<Item ID="2330.TW" V1="a" V2="b"/><Item ID="2317.TW" V1="c"/>'
    write("info_documents_fuzz", "trade-info", b"\x02" + table(items).encode())
    extend = '<Item ID="S"' + "".join(' V%d="x%d"' % (c, c) for c in range(1, 40)) + "/>"
    write("info_documents_fuzz", "extend-data", b"\x03" + table(extend).encode())
    write("info_documents_fuzz", "exchange-1", b"\x00" + table(items + " " * 500).encode())


def notify():
    def symbol_id(size):
        return b"2330.TW".ljust(20, b"\0") + b"\0" * (size - 20)

    def record(code, body, flags=1):
        write("notify_fuzz", "code-%02d" % code, bytes([code, flags]) + body)

    record(1, struct.pack("<h", 1))
    record(2, struct.pack("<i", 2) + b"1101.TW".ljust(19, b"\0") + b"2330.TW".ljust(19, b"\0") + b"\0" * 152 + struct.pack("<h", 1), 0)
    for code in (3, 4, 7, 13, 14, 21, 22, 42, 46):
        record(code, symbol_id(96))
    record(5, b"2330.TW".ljust(20, b"\0") + struct.pack("<ihhh", 3, 1, 5, 30))
    record(6, b"2330.TW".ljust(20, b"\0") + struct.pack("<hhii", 5, 0, 3, 1))
    record(8, b"2330.TW".ljust(20, b"\0") + struct.pack("<h", 4))
    record(9, b"2330.TW".ljust(20, b"\0") + struct.pack("<hh", 1, 2) + b"\0" * 8 + b"5\0")
    record(10, b"2330.TW".ljust(20, b"\0") + struct.pack("<h", 2))
    record(24, b"2330.TW".ljust(20, b"\0") + struct.pack("<h", 0) + b"1;1\0")
    record(33, struct.pack("<h", 2))


def param_parser():
    for name, text in [("pairs", "10;5,20,30;0"), ("rows", "3;2,10"), ("odd", ",,7;,;4,-3;2,4294967296;1")]:
        write("param_parser_fuzz", name, text)


def db_block():
    for name, doc in [
        ("dated", b"\x08<R><BlockData>t</BlockData><Data DBType='8'><Date V='20210817'><I V1='a' V2='b'/><I V2='x'/></Date></Data></R>"),
        ("row-dates", b"\x01<Data DBType='1'><I D='20210816' V1='x'/><I D='20210817' V1='y' V2='z'/></Data>"),
        ("mismatch", b"\x07<Data DBType='8'><I V1='x'/></Data>"),
    ]:
        write("db_block_fuzz", name, doc)


def fix_page_rows():
    # 12 rows of 4 bytes: [0] = rows | (row size - 1) << 4.
    page = bytes(range(48))
    for name, text in [("pairs", b"3;2,10"), ("too-many", b"0;12,0;1"), ("wrap", b"1073741824;1")]:
        write("fix_page_rows_fuzz", name, bytes([12 | 3 << 4]) + page + text)


def hist_daily():
    # [0]: even for the day's bars, odd for the TA values; bit 1-2 the decimals.
    def day(bars, dated=True, ref=17000.0):
        size = 48 if dated else 44
        h = bytearray(78)
        struct.pack_into("<I", h, 0, 78)
        struct.pack_into("<d", h, 38, ref)
        struct.pack_into("<I", h, 70, len(bars))
        struct.pack_into("<H", h, 74, size)
        h[76] = 1 if dated else 0
        out = bytes(h)
        for (date, t, o, hi, lo, c, v) in bars:
            out += (struct.pack("<I", date) if dated else b"") + struct.pack("<i5d", t, o, hi, lo, c, v)
        return out + b"\0"

    def ta(values, dated=True):
        h = bytearray(42)
        struct.pack_into("<I", h, 0, 42)
        struct.pack_into("<I", h, 34, len(values))
        struct.pack_into("<H", h, 38, 12 if dated else 8)
        h[40] = 1 if dated else 0
        out = bytes(h)
        for (date, t, v) in values:
            out += (struct.pack("<I", date) if dated else b"") + struct.pack("<II", t, v)
        return out + b"\0"

    write("hist_daily_fuzz", "day-dated", b"\x00" + day([(20210726, 90137, 17100, 17300, 17050, 17209, 2),
                                                         (20210726, 90200, 17209, 17210, 17200, 17205, 0)]))
    write("hist_daily_fuzz", "day-undated", b"\x02" + day([(0, 90000, 1.5, 1.5, 1.5, 1.5, 1)], False, 0))
    write("hist_daily_fuzz", "ta-dated", b"\x01" + ta([(20210726, 90137, 1234), (20210726, 90237, 0x80000000)]))
    write("hist_daily_fuzz", "ta-undated", b"\x03" + ta([(0, 90000, 5)], False))


def bundled_lines(path, lines, keep=lambda line: True):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(os.path.join(ROOT, path), "rt") as f:
        header = f.readline()
        rows = [line for line in f if keep(line)]
    return header + "".join(rows[:lines])


def info_rows():
    # [0] the requested type, then the document: the bundled reference
    # documents whole, cut inside a row, and asked as another type.
    for name in sorted(os.listdir(os.path.join(ROOT, "data/info"))):
        if not name.endswith(".xml"):
            continue
        text = open(os.path.join(ROOT, "data/info", name), "rb").read()
        type_ = int(name.split("-")[0])
        stem = name[:-4]
        write("info_rows_fuzz", stem, bytes([type_]) + text)
        write("info_rows_fuzz", stem + "-cut", bytes([type_]) + text[: text.rindex(b"V1=")])
        write("info_rows_fuzz", stem + "-other-type", bytes([(type_ + 1) % 32]) + text)
    write("info_rows_fuzz", "nested", b"\x0c<Data InfoType='12'><G V1='a' Count='2'><R V1='b' V3='c'/><R/></G></Data>")


def info_table():
    # Per-exchange documents of items by symbol id, the ids of the bundled day.
    def table(items):
        return '<?xml version="1.0" encoding="UTF-8"?>\r\n<Result><Symbol>' + items + "</Symbol></Result>"

    ids = ["2330.TW", "0050.TW", "9958.TW", "A"]
    items = "".join('<Item ID="%s" V1="%d" V2="x%d"/>' % (i, k, k) for k, i in enumerate(ids))
    write("info_table_fuzz", "items", table(items))
    write("info_table_fuzz", "wide", table('<Item ID="2330.TW"' + "".join(' V%d="%d"' % (c, c) for c in range(1, 61)) + "/>"))
    write("info_table_fuzz", "cut", table(items)[:80])
    write("info_table_fuzz", "quoted-id", table("<Item ID=\"x' or '1'='1\" V1='q'/>"))


def exchange_csv():
    # [0] = kind (0 futures, 1 options, 2 snapshots) + 3 * price decimals;
    # a series is asked when its name has an odd length ("TX 202108", an
    # option of a four-digit strike, a five-character code).
    futures = bundled_lines("data/taifex-2021-07-26/futures.csv.gz", 30, lambda l: ",TX,202108," in l)
    options = bundled_lines("data/taifex-2021-07-26/options.csv.gz", 30, lambda l: ",TXO,17200,202108," in l)
    snapshots = bundled_lines("data/twse-2024-11-11/snapshots.csv", 20, lambda l: ",0050," in l)
    write("exchange_csv_fuzz", "futures", bytes([0 + 3 * 0]) + futures.encode())
    write("exchange_csv_fuzz", "futures-2", bytes([0 + 3 * 2]) + futures.encode())
    write("exchange_csv_fuzz", "options", bytes([1 + 3 * 1]) + options.replace(",17200,", ",9500,").encode())
    write("exchange_csv_fuzz", "options-even", bytes([1]) + options.encode())
    write("exchange_csv_fuzz", "snapshots", bytes([2 + 3 * 2]) + snapshots.replace(",0050,", ",00500,").encode())
    write("exchange_csv_fuzz", "snapshots-cut", bytes([2 + 3 * 2]) + snapshots[: len(snapshots) // 2].encode())


if __name__ == "__main__":
    data_file()
    record_readers()
    ext_attr()
    spread_table()
    info_documents()
    notify()
    param_parser()
    db_block()
    fix_page_rows()
    hist_daily()
    info_rows()
    info_table()
    exchange_csv()
