#!/usr/bin/python3
"""Zips the site for phones with nothing of the machine or the hour in it:
the names in order, every time the commit's (SOURCE_DATE_EPOCH), every mode
0644, so the same commit gives the same bytes.
Usage: site-zip.py SITE_DIR FOLDER_IN_ZIP OUT.zip"""
import os
import sys
import time
import zipfile

site, folder, out = sys.argv[1:]
stamp = time.gmtime(max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800))[:6]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for name in sorted(os.listdir(site)):
        entry = zipfile.ZipInfo(f"{folder}/{name}", stamp)
        entry.external_attr = 0o100644 << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.create_system = 3
        with open(os.path.join(site, name), "rb") as f:
            archive.writestr(entry, f.read())
