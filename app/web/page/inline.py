#!/usr/bin/python3
"""Puts the notice of what the page holds of other software (in a comment
at the top), the styles, the module's script with its WebAssembly (compressed, in
base64) and the page's script into the page, the script's hash into its Content-Security-Policy
and the version into its text, so that the page is one file that runs no other
script. Usage: inline.py TEMPLATE NOTICE CSS MODULE_JS MODULE_WASM PAGE_JS VERSION OUT"""
import base64
import gzip
import hashlib
import sys

template, notice, css, module, wasm, page, version, out = sys.argv[1:]
read = lambda path: open(path, encoding="utf-8").read()
packed = base64.b64encode(gzip.compress(open(wasm, "rb").read(), 9, mtime=0)).decode("ascii")
script = read(module) + "\nconst textcipherWasm = \"" + packed + "\";\n" + read(page)
if "</script" in script.lower():
    sys.exit("inline.py: the script would end the page's <script> early")
digest = base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode("ascii")
html = read(template)
if "--" in read(notice):
    sys.exit("inline.py: the notice would end its comment early")
for mark, value in (("@NOTICE@", read(notice).rstrip("\n")), ("@STYLE@", read(css)), ("@SCRIPT_HASH@", digest), ("@VERSION@", version), ("@SCRIPT@", script)):
    if html.count(mark) != 1:
        sys.exit(f"inline.py: {mark} must be in the template once")
    html = html.replace(mark, value)
open(out, "w", encoding="utf-8").write(html)
