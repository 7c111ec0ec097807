#!/usr/bin/env python3
"""Writes a zip archive that is the same, byte for byte, whenever its inputs are.

Usage: make_zip.py OUT.zip NAME=FILE [NAME=FILE ...]

Every entry gets the same fixed time (1980-01-01 00:00, the earliest a zip can hold), fixed
attributes and the same deflate settings, in the order given; nothing of the machine, the clock
or the file system goes in.

Names: Explorer on Windows 7 reads an entry name as the system's OEM code page and ignores the
zip's UTF-8 flag; later Windows versions do the same for a name without the flag. A Chinese
Windows has code page 936 (GBK) there, so a non-ASCII name is stored in GBK without the flag, and
the Info-ZIP Unicode Path field (0x7075) carries the UTF-8 name for every other unpacker (7-Zip,
Info-ZIP unzip, libarchive) whatever the code page of the machine.
"""
import struct
import sys
import zlib

DOS_TIME = 0  # 00:00:00
DOS_DATE = (0 << 9) | (1 << 5) | 1  # 1980-01-01
VERSION_MADE_BY = (0 << 8) | 20  # MS-DOS attributes, zip 2.0
VERSION_NEEDED = 20
FILE_ATTRIBUTE_ARCHIVE = 0x20


def entry_name(name):
    """The stored name bytes and the extra field for them."""
    try:
        name.encode("ascii")
        return name.encode("ascii"), b""
    except UnicodeEncodeError:
        stored = name.encode("gbk")
        utf8 = name.encode("utf-8")
        data = struct.pack("<BI", 1, zlib.crc32(stored)) + utf8
        return stored, struct.pack("<HH", 0x7075, len(data)) + data


def deflate(data):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return compressor.compress(data) + compressor.flush()


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out_path = argv[1]
    entries = []
    for entry in argv[2:]:
        name, sep, path = entry.partition("=")
        if not sep or not name or not path:
            sys.stderr.write("make_zip: expected NAME=FILE, got %r\n" % entry)
            return 2
        with open(path, "rb") as f:
            entries.append((name, f.read()))

    body = bytearray()
    central = bytearray()
    for name, data in entries:
        stored_name, extra = entry_name(name)
        packed = deflate(data)
        method = 8
        if len(packed) >= len(data):
            packed, method = data, 0
        crc = zlib.crc32(data)
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, VERSION_NEEDED, 0, method, DOS_TIME, DOS_DATE,
                            crc, len(packed), len(data), len(stored_name), len(extra))
        body += stored_name + extra + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, VERSION_MADE_BY, VERSION_NEEDED, 0,
                               method, DOS_TIME, DOS_DATE, crc, len(packed), len(data),
                               len(stored_name), len(extra), 0, 0, 0, FILE_ATTRIBUTE_ARCHIVE, offset)
        central += stored_name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central),
                      len(body), 0)
    with open(out_path, "wb") as f:
        f.write(bytes(body) + bytes(central) + end)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
