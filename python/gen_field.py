"""Writes zustock/_field.py: the Field ids of <zustock/Field.h> as an IntEnum.

Usage: gen_field.py <Field.h> <output .py>
"""
import re
import sys

header, output = sys.argv[1], sys.argv[2]
text = open(header, encoding="utf-8").read()
body = text[text.index("enum Field : int {"):]
body = body[:body.index("};")]
entries = re.findall(r"\b(FIELD_[A-Z0-9_]+)\s*=\s*(\d+)", body)
if not entries:
    sys.exit(f"{header}: no FIELD_ entries found")
lines = [
    "# Generated at build time from <zustock/Field.h>; do not edit.",
    "import enum",
    "",
    "",
    "class Field(enum.IntEnum):",
    '    """Numeric field ids of the library, named as in <zustock/Field.h>."""',
    "",
]
count = re.search(r"kFieldCount\s*=\s*(\d+)", text)
if count and int(count.group(1)) != len(entries):
    sys.exit(f"{header}: {len(entries)} FIELD_ entries, kFieldCount says {count.group(1)}")
lines += [f"    {name} = {value}" for name, value in entries]
open(output, "w", encoding="utf-8").write("\n".join(lines) + "\n")
