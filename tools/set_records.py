#!/usr/bin/env python3
"""Writes a student and category levels into a records file, for screenshots and manual trials.

    tools/set_records.py FILE [--slot N] [--name FIRST LAST] [--level CATEGORY=LEVEL ...]
                         [--attempted CATEGORY=COUNT ...]

FILE must exist (make one with `tallywhirl --new-records FILE`). Categories are the slot numbers 0 to 8
(0 Counting, 1 Add, 2 Subtract, 3 Multiply, 4 More or Less, 5 Tell Time, 6 to 8 the word problems).
The file keeps its line-end translation: a CR LF pair in the file is one LF byte of the image.
"""
import argparse
import struct
import sys

RECORD_BYTES = 508
SLOTS = 3
NAME_BYTES = 18
CATEGORIES_OFFSET = 420


def image_of(data):
    return data.replace(b"\r\n", b"\n")


def file_of(image):
    return image.replace(b"\n", b"\r\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--slot", type=int, default=0, choices=range(SLOTS))
    parser.add_argument("--name", nargs=2, metavar=("FIRST", "LAST"))
    parser.add_argument("--level", action="append", default=[], metavar="CATEGORY=LEVEL")
    parser.add_argument("--attempted", action="append", default=[], metavar="CATEGORY=COUNT")
    args = parser.parse_args()

    with open(args.file, "rb") as f:
        image = bytearray(image_of(f.read()))
    if len(image) != RECORD_BYTES * SLOTS:
        sys.exit(f"{args.file}: not a records file ({len(image)} image bytes)")
    base = args.slot * RECORD_BYTES
    if args.name:
        for offset, text in ((0, args.name[0]), (NAME_BYTES, args.name[1])):
            raw = text.encode("cp437")[: NAME_BYTES - 1]
            image[base + offset : base + offset + NAME_BYTES] = raw.ljust(NAME_BYTES, b"\0")
    for item in args.level:
        category, level = (int(part) for part in item.split("="))
        if not 0 <= category <= 8 or not 0 <= level <= 65535:
            sys.exit(f"bad --level {item}")
        at = base + CATEGORIES_OFFSET + category * 6
        image[at : at + 2] = struct.pack("<H", level)
    for item in args.attempted:
        category, count = (int(part) for part in item.split("="))
        if not 0 <= category <= 8 or not 0 <= count <= 65535:
            sys.exit(f"bad --attempted {item}")
        at = base + CATEGORIES_OFFSET + category * 6 + 4
        image[at : at + 2] = struct.pack("<H", count)
    with open(args.file, "wb") as f:
        f.write(file_of(bytes(image)))


if __name__ == "__main__":
    main()
