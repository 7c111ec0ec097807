#!/usr/bin/env python3
"""Checks the release packages that scripts/package.sh wrote and unpacks the x64 Vorsk.exe.

Usage: check_package.py RELEASE_DIR VERSION BUILD_NUMBER UNPACK_DIR

Checked: SHA256SUMS.txt; each zip holds exactly Vorsk.exe and 使用说明.txt with the fixed time;
the guide's name in GBK without the UTF-8 flag and in UTF-8 in the Unicode Path field; the guide
in UTF-8 with a byte-order mark and CRLF only; each Vorsk.exe a stripped PE of its machine with
no link time and the version resource VERSION.BUILD_NUMBER.0. Prints one line per failure.
"""
import hashlib
import os
import struct
import sys
import zipfile
import zlib

GUIDE = "使用说明.txt"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def raw_entries(data):
    """(name bytes, flags, dos time, dos date, extra) of each central directory entry."""
    end = data.rfind(b"PK\x05\x06")
    count, size, offset = struct.unpack_from("<HII", data, end + 10)
    entries, pos = [], offset
    for _ in range(count):
        (sig, _made, _need, flags, _method, time, date, _crc, _csize, _size, name_len, extra_len,
         comment_len) = struct.unpack_from("<IHHHHHHIIIHHH", data, pos)
        check(sig == 0x02014B50, "central directory entry signature")
        name = data[pos + 46:pos + 46 + name_len]
        extra = data[pos + 46 + name_len:pos + 46 + name_len + extra_len]
        entries.append((name, flags, time, date, extra))
        pos += 46 + name_len + extra_len + comment_len
    return entries


def unicode_path(extra):
    pos = 0
    while pos + 4 <= len(extra):
        tag, size = struct.unpack_from("<HH", extra, pos)
        if tag == 0x7075:
            return extra[pos + 4:pos + 4 + size]
        pos += 4 + size
    return None


def check_exe(label, exe, machine, version_text):
    check(exe[:2] == b"MZ", f"{label}: not an MZ executable")
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    check(exe[pe:pe + 4] == b"PE\0\0", f"{label}: no PE header")
    file_machine, _sections, stamp, _symbols, symbol_count = struct.unpack_from("<HHIII", exe, pe + 4)
    check(file_machine == machine, f"{label}: machine {file_machine:#x}, expected {machine:#x}")
    check(stamp == 0, f"{label}: link time {stamp} in the PE header")
    # Long section names live in the string table, so look for the debug sections' names anywhere.
    check(symbol_count == 0 and b".debug_" not in exe, f"{label}: not stripped ({symbol_count} symbols)")
    check(version_text.encode("utf-16-le") in exe, f"{label}: no version {version_text} in its resources")
    check("VorskVer1.1".encode("utf-16-le") in exe, f"{label}: window title text missing")


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    release, version, build, unpack = argv[1:]
    zips = {arch: os.path.join(release, f"Vorsk-{version}-{arch}.zip") for arch in ("x64", "x86")}
    sums_path = os.path.join(release, "SHA256SUMS.txt")
    if not check(os.path.exists(sums_path), "SHA256SUMS.txt missing"):
        sums = {}
    else:
        sums = {}
        for line in open(sums_path, encoding="ascii").read().splitlines():
            digest, name = line.split("  ", 1)
            sums[name] = digest
    for arch, path in zips.items():
        if not check(os.path.exists(path), f"{path} missing"):
            continue
        data = open(path, "rb").read()
        name = os.path.basename(path)
        check(sums.get(name) == hashlib.sha256(data).hexdigest(), f"{name}: SHA256SUMS.txt does not match")
        entries = raw_entries(data)
        names = [e[0] for e in entries]
        check(names == [b"Vorsk.exe", GUIDE.encode("gbk")], f"{name}: entries {names}")
        for stored, flags, time, date, extra in entries:
            check(flags & 0x800 == 0, f"{name}: UTF-8 flag set on {stored!r}")
            check((time, date) == (0, 0x21), f"{name}: {stored!r} has a time stamp")
            if stored != b"Vorsk.exe":
                field = unicode_path(extra)
                check(field is not None and field[0] == 1 and
                      struct.unpack_from("<I", field, 1)[0] == zlib.crc32(stored) and
                      field[5:].decode("utf-8") == GUIDE, f"{name}: Unicode Path field of the guide")
        with zipfile.ZipFile(path) as archive:
            infos = archive.infolist()
            check(archive.testzip() is None, f"{name}: a damaged entry")
            exe = archive.read(infos[0])
            guide = archive.read(infos[1]) if len(infos) > 1 else b""
        check(guide.startswith(b"\xef\xbb\xbf"), f"{name}: guide has no byte-order mark")
        body = guide[3:]
        check(b"\n" in body and body.count(b"\n") == body.count(b"\r\n") == body.count(b"\r"),
              f"{name}: guide line ends are not all CRLF")
        try:
            body.decode("utf-8")
        except UnicodeDecodeError:
            check(False, f"{name}: guide is not UTF-8")
        check_exe(f"{name} Vorsk.exe", exe, 0x8664 if arch == "x64" else 0x14C, f"{version}.{build}.0")
        if arch == "x64":
            os.makedirs(unpack, exist_ok=True)
            with open(os.path.join(unpack, "Vorsk.exe"), "wb") as f:
                f.write(exe)
    for failure in failures:
        print("check_package: " + failure)
    if not failures:
        print(f"check_package: both packages hold a stripped Vorsk.exe {version}.{build} and the guide; "
              f"x64 Vorsk.exe unpacked to {unpack}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
