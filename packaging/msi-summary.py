#!/usr/bin/python3
"""Makes the MSI that wixl wrote the same from the same files: its summary
information holds the time of the build (created, last saved) and a random
package code. The times become SOURCE_DATE_EPOCH (or the commit's time), and
the package code one made from the package's bytes, so that another package
gets another code.

  msi-summary.py PACKAGE.msi UPGRADE_CODE
"""

import datetime
import hashlib
import os
import struct
import subprocess
import sys
import uuid

import olefile

STREAM = "\x05SummaryInformation"
REVISION_NUMBER, CREATE_TIME, LAST_SAVE_TIME = 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64
EPOCH_AS_FILETIME = 116444736000000000  # 1970-01-01 in 100 ns since 1601


def properties(stream):
    """{property id: (type, offset of its value in the stream)}"""
    (section,) = struct.unpack_from("<I", stream, 44)
    _, count = struct.unpack_from("<II", stream, section)
    found = {}
    for i in range(count):
        pid, offset = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        (kind,) = struct.unpack_from("<I", stream, section + offset)
        found[pid] = (kind, section + offset + 4)
    return found


def with_summary(stream, when, code):
    stream = bytearray(stream)
    found = properties(stream)
    for pid in (CREATE_TIME, LAST_SAVE_TIME):
        kind, at = found[pid]
        assert kind == VT_FILETIME, f"property {pid} is not a time"
        struct.pack_into("<Q", stream, at, when)
    kind, at = found[REVISION_NUMBER]
    (length,) = struct.unpack_from("<I", stream, at)
    text = ("{" + str(code).upper() + "}").encode("ascii") + b"\0"
    assert kind == VT_LPSTR and length == len(text), "the package code is not a GUID"
    stream[at + 4:at + 4 + length] = text
    return bytes(stream)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    path, upgrade_code = sys.argv[1], uuid.UUID(sys.argv[2])
    epoch = os.environ.get("SOURCE_DATE_EPOCH") or subprocess.run(
        ["git", "log", "-1", "--format=%ct"], cwd=os.path.dirname(os.path.abspath(__file__)),
        check=True, capture_output=True, text=True).stdout
    epoch = int(epoch)
    when = EPOCH_AS_FILETIME + epoch * 10_000_000
    # The code is made from every stream, the summary's changing parts held
    # fixed.
    digest = hashlib.sha256()
    with olefile.OleFileIO(path) as package:
        stream = package.openstream(STREAM).read()
        for name in sorted(package.listdir()):
            content = package.openstream(name).read()
            if name == [STREAM]:
                content = with_summary(content, when, uuid.UUID(int=0))
            digest.update("/".join(name).encode("utf-8") + struct.pack("<Q", len(content)) + content)
    code = uuid.uuid5(upgrade_code, digest.hexdigest())
    with olefile.OleFileIO(path, write_mode=True) as package:
        package.write_stream(STREAM, with_summary(stream, when, code))
    print(f"{os.path.basename(path)}: package code {{{str(code).upper()}}}, saved {datetime.datetime.utcfromtimestamp(epoch):%Y-%m-%d %H:%M:%S} UTC")


if __name__ == "__main__":
    main()
