#!/usr/bin/python3
"""The page's start as Lighthouse scores it: the site and the single file,
served from 127.0.0.1, each in Lighthouse's mobile mode (a slowed processor
and network) and its desktop one, RUNS times each, interleaved; prints the
median of each figure (performance, total blocking time, first contentful
paint, best practices) with the machine's load as the runs began and ended,
and the best-practices audits that failed in any run.
Lighthouse 12 from npm (tools/install-deps --npm), which it installs into
build/lighthouse where no
LIGHTHOUSE is given (13 needs a newer Node than Debian's), on Debian's
Chromium (CHROME_PATH). Run it on the cores kept for other work, e.g.
  taskset -c 2-7 bench/page-lighthouse.py build/web/site build/web/textcipher.html
Usage: page-lighthouse.py SITE_DIR PAGE [RUNS [LIGHTHOUSE]]"""
import functools
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

site, page = sys.argv[1:3]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
LIGHTHOUSE_PACKAGE = "lighthouse@12.2.3"
if len(sys.argv) > 4:
    lighthouse = sys.argv[4]
else:
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "lighthouse")
    lighthouse = os.path.join(folder, "node_modules", ".bin", "lighthouse")
    if not os.path.exists(lighthouse):
        subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "install-deps"),
                        "--npm"], check=True)
        subprocess.run(["npm", "install", "--prefix", folder, "--no-audit", "--no-fund", LIGHTHOUSE_PACKAGE],
                       check=True)

FIGURES = [("performance", lambda r: r["categories"]["performance"]["score"] * 100, "{:.0f}"),
           ("TBT ms", lambda r: r["audits"]["total-blocking-time"]["numericValue"], "{:.0f}"),
           ("FCP ms", lambda r: r["audits"]["first-contentful-paint"]["numericValue"], "{:.0f}"),
           ("LCP ms", lambda r: r["audits"]["largest-contentful-paint"]["numericValue"], "{:.0f}"),
           ("best practices", lambda r: r["categories"]["best-practices"]["score"] * 100, "{:.0f}")]


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def audit(url, form_factor, out):
    command = [lighthouse, url, "--quiet", "--output=json", f"--output-path={out}",
               "--only-categories=performance,best-practices", "--chrome-flags=--headless=new --no-sandbox"]
    if form_factor == "desktop":
        command.append("--preset=desktop")
    subprocess.run(command, check=True, env=dict(os.environ, CHROME_PATH=os.environ.get("CHROME_PATH",
                                                                                         "/usr/bin/chromium")))
    with open(out, encoding="utf-8") as f:
        return json.load(f)


def load():
    return "/".join(f"{average:.1f}" for average in os.getloadavg())


with tempfile.TemporaryDirectory() as folder:
    shutil.copytree(site, os.path.join(folder, "site"))
    shutil.copyfile(page, os.path.join(folder, "textcipher.html"))
    server = serve(folder)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    targets = [("site", base + "site/"), ("single file", base + "textcipher.html")]
    reports = {(name, factor): [] for name, _ in targets for factor in ("mobile", "desktop")}
    began = load()
    for run in range(runs):
        for name, url in targets:
            for factor in ("mobile", "desktop"):
                reports[name, factor].append(audit(url, factor, os.path.join(folder, "report.json")))
    ended = load()
    server.shutdown()

print(f"Lighthouse {reports[targets[0][0], 'mobile'][0]['lighthouseVersion']}, median of {runs}; "
      f"load average (1/5/15 min) {began} at the start, {ended} at the end")
print(f"{'':22}" + "".join(f"{name:>16}" for name, _, _ in FIGURES))
for (name, factor), results in reports.items():
    medians = [form.format(statistics.median(figure(r) for r in results)) for _, figure, form in FIGURES]
    print(f"{name + ', ' + factor:22}" + "".join(f"{m:>16}" for m in medians))
failed = sorted({(name, audit_id) for (name, _), results in reports.items() for r in results
                 for audit_id in (ref["id"] for ref in r["categories"]["best-practices"]["auditRefs"])
                 if r["audits"][audit_id]["score"] is not None and r["audits"][audit_id]["score"] < 1
                 and r["audits"][audit_id]["scoreDisplayMode"] not in ("informative", "notApplicable", "manual")})
for name, audit_id in failed:
    print(f"best practices, {name}: {audit_id} failed")
