#!/usr/bin/python3
"""Puts the notice of what the page holds of other software (in a comment
at the top), the styles, the form's markup and its start styles (FORM, as
form-markup.js writes them), the module's script, the test for SIMD and the
page's script into the page, the script's hash into its
Content-Security-Policy, the version into its text and the character sets it
offers beside UTF-8 (CHARSETS, a name a line) into its settings, so that the
page is one file that runs no other script. Both modules' WebAssembly go in
as data the page reads (compressed, in base64: the SIMD module whole, the
scalar one as its difference from it, see delta.py), outside the script,
which the browser then parses in a moment; make-site.py takes them out
again. The two modules' scripts differ only in the name of their .wasm,
which the page does not load, so it carries one.
Usage: inline.py TEMPLATE NOTICE CSS FORM SIMD_JS SIMD_WASM SCALAR_JS SCALAR_WASM SIMD_TEST_JS PAGE_JS CHARSETS
       VERSION OUT"""
import base64
import gzip
import hashlib
import json
import os
import re
import sys

import delta

template, notice, css, form, simd_js, simd_wasm, scalar_js, scalar_wasm, simd_test, page, charsets, version, out = sys.argv[1:]
read = lambda path: open(path, encoding="utf-8").read()
packed = lambda data: base64.b64encode(gzip.compress(data, 9, mtime=0)).decode("ascii")

module = read(simd_js)
if module.replace(os.path.basename(simd_wasm), os.path.basename(scalar_wasm)) != read(scalar_js):
    sys.exit("inline.py: the two modules' scripts differ in more than their .wasm")
simd, scalar = open(simd_wasm, "rb").read(), open(scalar_wasm, "rb").read()
difference = delta.encode(simd, scalar)
if delta.apply(simd, difference) != scalar:
    sys.exit("inline.py: the scalar module's difference does not give it back")
script = module + "\n" + read(simd_test) + read(page)
modules = (f'<script type="application/octet-stream" id="textcipher-simd-wasm">{packed(simd)}</script>\n'
           f'<script type="application/octet-stream" id="textcipher-scalar-delta">{packed(difference)}</script>')
markup = json.loads(read(form))
if "</script" in script.lower():
    sys.exit("inline.py: the script would end the page's <script> early")
names = [line.strip() for line in open(charsets, encoding="ascii") if line.strip() and not line.startswith("#")]
if not names or not all(re.fullmatch(r"[A-Za-z0-9_.:-]+", name) for name in names):
    sys.exit("inline.py: a character set's name is not one the page can carry as it is")
options = "\n".join(f"<option>{name}</option>" for name in names)
digest = base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode("ascii")
html = read(template)
if "--" in read(notice):
    sys.exit("inline.py: the notice would end its comment early")
for mark, value in (("@NOTICE@", read(notice).rstrip("\n")), ("@STYLE@", read(css)), ("@SCRIPT_HASH@", digest), ("@VERSION@", version),
                    ("@CHARSETS@", options), ("@FORM@", markup["markup"]), ("@FORM_STYLE@", markup["style"]),
                    ("@MODULES@", modules), ("@SCRIPT@", script)):
    if html.count(mark) != 1:
        sys.exit(f"inline.py: {mark} must be in the template once")
    html = html.replace(mark, value)
open(out, "w", encoding="utf-8").write(html)
