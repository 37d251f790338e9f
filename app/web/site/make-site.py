#!/usr/bin/python3
"""Makes the folder to publish on a static HTTPS host from the built page:
the page as index.html, with a link to its web app manifest and a script
that registers the service worker; the manifest; its icons, drawn from the
window's picture; the two modules, taken out of the page into files of their
own, so that a visit fetches only the one it runs, compiled as it arrives
(the worker keeps both, for use without a connection); and the service worker, whose cache is named by the
version and by a digest of the files it keeps, so that a changed file makes
a new cache and the old one is removed, and which answers the manifest's
share target itself.
Usage: make-site.py PAGE ICON_SVG SERVICE_WORKER VERSION OUT_DIR"""
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

page, icon_svg, service_worker, version, out = sys.argv[1:]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "page"))
import delta  # noqa: E402

# The colours of the page behind the window, and of its caption bar.
BACKGROUND = "#3a6ea5"
THEME = "#000080"

ICONS = [("icon-192.png", 192, "any"), ("icon-512.png", 512, "any"), ("icon-maskable-512.png", 512, "maskable")]
APPLE_ICON = ("apple-touch-icon.png", 180)
# Where a share into the site goes, which its service worker answers.
SHARE_ACTION = "share"

if os.path.exists(out):
    shutil.rmtree(out)
os.makedirs(out)


def draw(name, size, picture):
    # A maskable icon may lose all but the middle circle of 80 per cent, so
    # the picture sits inside it on the page's colour.
    path = os.path.join(out, name)
    if picture == "maskable":
        inner = int(size * 0.6)
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}">'
               f'<rect width="{size}" height="{size}" fill="{BACKGROUND}"/>'
               f'<image x="{(size - inner) // 2}" y="{(size - inner) // 2}" width="{inner}" height="{inner}" '
               f'href="data:image/svg+xml;base64,{base64.b64encode(open(icon_svg, "rb").read()).decode()}"/></svg>')
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", path], input=svg.encode(), check=True)
    else:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", path, icon_svg], check=True)


for name, size, picture in ICONS:
    draw(name, size, picture)
draw(APPLE_ICON[0], APPLE_ICON[1], "any")

manifest = {
    "name": "textcipher",
    "short_name": "textcipher",
    "description": "AES-128 ciphertext texts, encrypted and decrypted in the page",
    # The app's identity on its origin, whatever folder the site is in
    # (resolved against the origin, not the manifest's address).
    "id": "textcipher",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "background_color": BACKGROUND,
    "theme_color": THEME,
    "icons": [{"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": picture}
              for name, size, picture in ICONS],
    # Posted, so that what is shared is in no address; the worker answers.
    "share_target": {"action": SHARE_ACTION, "method": "POST", "enctype": "multipart/form-data",
                     "params": {"title": "title", "text": "text", "url": "url"}},
}
with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
    json.dump(manifest, f, indent=2)
    f.write("\n")

# The registration, the only script the site adds: the page itself stays as
# the single file, which makes no connection.
# Each visit asks for a new version at once, as browsers otherwise do on a
# schedule of their own. Without a connection that ask fails, and the page
# the worker kept works as before: nothing to say, and nothing left uncaught.
register = ("if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').then((r) => r.update())"
            ".catch(() => {});")
digest = base64.b64encode(hashlib.sha256(register.encode("utf-8")).digest()).decode("ascii")
html = open(page, encoding="utf-8").read()


def carried(name):
    """The data the page carries under that id, and the page without it."""
    global html
    found = re.search(rf'<script type="application/octet-stream" id="{name}">([^<]*)</script>\n', html)
    if not found:
        sys.exit(f"make-site.py: the page carries no {name}")
    html = html.replace(found.group(0), "", 1)
    return gzip.decompress(base64.b64decode(found.group(1)))


simd = carried("textcipher-simd-wasm")
modules = {"textcipher-simd.wasm": simd, "textcipher-scalar.wasm": delta.apply(simd, carried("textcipher-scalar-delta"))}
for name, wasm in modules.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(wasm)
policy = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', html)
if not policy or "script-src " not in policy.group(1):
    sys.exit("make-site.py: the page has no Content-Security-Policy with a script-src")
# The manifest, its icons, the worker and the modules are the site's own
# files: the page's own script fetches nothing else.
rules = policy.group(1).replace("script-src ", f"script-src 'sha256-{digest}' ", 1)
if "connect-src 'none'" not in rules:
    sys.exit("make-site.py: the page's policy does not forbid connections")
rules = rules.replace("connect-src 'none'", "connect-src 'self'", 1)
rules += "; manifest-src 'self'; worker-src 'self'; img-src 'self'"
head = (f'<meta http-equiv="Content-Security-Policy" content="{rules}">\n'
        f'<link rel="manifest" href="manifest.webmanifest">\n'
        f'<link rel="icon" href="{ICONS[0][0]}">\n'
        f'<link rel="apple-touch-icon" href="{APPLE_ICON[0]}">\n'
        f'<meta name="theme-color" content="{THEME}">\n'
        f'<meta name="mobile-web-app-capable" content="yes">\n'
        f'<meta name="apple-mobile-web-app-capable" content="yes">\n'
        f'<script>{register}</script>')
html = html.replace(policy.group(0), head, 1)
with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
    f.write(html)

# What the service worker keeps: every file of the site, the site's root
# standing for index.html.
kept = ["index.html", "manifest.webmanifest", *modules] + [name for name, _, _ in ICONS] + [APPLE_ICON[0]]
files = hashlib.sha256()
for name in kept:
    files.update(name.encode() + b"\0" + open(os.path.join(out, name), "rb").read())
worker = open(service_worker, encoding="utf-8").read()
for mark, value in (("@CACHE@", f"textcipher-{version}-{files.hexdigest()[:16]}"), ("@FILES@", json.dumps(kept)),
                    ("@SHARE@", json.dumps(SHARE_ACTION))):
    if worker.count(mark) != 1:
        sys.exit(f"make-site.py: {mark} must be in the service worker once")
    worker = worker.replace(mark, value)
with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
    f.write(worker)
