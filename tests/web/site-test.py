#!/usr/bin/python3
"""The site for phones from a local HTTP server in headless Chromium:
installable, kept by its service worker so that it works with the server
gone, replaced by a new version published over it, asking the server for
nothing but its own files, and taking a ciphertext text shared into it or
linked as the fragment of its address (the single page's too) into Edit2.
Usage: site-test.py SITE_DIR PAGE MAKE_SITE SERVICE_WORKER ICON_SVG [TEST...]"""
import contextlib
import functools
import importlib.util
import http.server
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.support.ui import WebDriverWait

SITE, PAGE, MAKE_SITE, SERVICE_WORKER, ICON = sys.argv[1:6]
HELLO = "05000000FDF95B65B39675502AD10BD19081EFE2"  # the README's ciphertext text of "Hello"
# The single page's tests, whose rule of where a page says its character set
# the site's page keeps too.
_spec = importlib.util.spec_from_file_location("page_test", os.path.join(os.path.dirname(__file__), "page-test.py"))
page_test = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(page_test)
# Records how each update of a service worker's registration ended, and
# every promise the page left rejected with no one to catch it.
RECORD_UPDATES = """window.updates = [];
window.uncaught = [];
addEventListener('unhandledrejection', (event) => uncaught.push(String(event.reason)));
const update = ServiceWorkerRegistration.prototype.update;
ServiceWorkerRegistration.prototype.update = function () {
  const ended = update.call(this);
  const at = updates.push('pending') - 1;
  ended.then(() => { updates[at] = 'fulfilled'; }, (error) => { updates[at] = `rejected: ${error}`; });
  return ended;
};"""

# A share's fields, as apps fill them: each holds HELLO where a user would
# look for it, and Edit2 takes that.
SHARES = [
    {"text": HELLO},
    {"title": "A message", "text": f"\r\n  {HELLO} \t\n"},
    {"text": f"{HELLO}  \nsent from a phone"},
    {"title": "A message", "text": " ", "url": HELLO},
    {"title": f" {HELLO}"},
]
# A link's fragment, the character set kept beside UTF-8 ("" for none), and
# what Edit2 takes of it (None: nothing, the first focus as on the desktop).
FRAGMENTS = [
    (HELLO,                                  "",           HELLO),
    (f"%20{HELLO}%0D%0Asecond%20line",       "",           HELLO),
    ("%E2%82%AC%2012",                       "ISO-8859-1", "? 12"),
    ("%E2%82%AC%2012",                       "",           "\u20ac 12"),
    ("50%zz",                                "",           "50%zz"),
    ("keyText=secret",                       "",           "keyText=secret"),
    ("%20%09",                               "",           None),
]


class Server:
    """A static server of one folder on 127.0.0.1, which records every path
    asked for and lets the browser's own cache keep nothing, so that with
    the server stopped only the worker's cache answers; stopped, nothing
    answers on its port, nor on a connection the browser opened before."""

    def __init__(self):
        self.requests = []
        self.port = 0
        self.httpd = None
        self.stopped = threading.Event()

    def start(self, folder):
        log = self.requests
        stopped = self.stopped
        stopped.clear()

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def end_headers(self):
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def parse_request(self):
                # Unanswered, as by a server that is gone.
                if stopped.is_set():
                    self.close_connection = True
                    return False
                return super().parse_request()

            def do_GET(self):
                log.append(self.path)
                super().do_GET()

            def do_POST(self):
                log.append("POST " + self.path)
                self.send_error(405)

        handler = functools.partial(Handler, directory=folder)
        http.server.ThreadingHTTPServer.allow_reuse_address = True
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.stopped.set()
        self.httpd.shutdown()
        self.httpd.server_close()


class SiteTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        options = webdriver.ChromeOptions()
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     f"--user-data-dir={self.folder.name}/profile", "--window-size=390,844"):
            options.add_argument(flag)
        options.binary_location = "/usr/bin/chromium"
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.addCleanup(self.driver.quit)
        self.server = Server()
        self.server.start(SITE)
        self.addCleanup(lambda: self.server.httpd and self.server.stop())
        self.url = f"http://127.0.0.1:{self.server.port}/"

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def wait(self, condition, timeout=30, every=0.5):
        return WebDriverWait(self.driver, timeout, poll_frequency=every).until(lambda d: condition())

    def open(self, reload=False):
        if reload:
            self.driver.refresh()
            self.wait(lambda: self.js("return document.documentElement.dataset.ready"))
        else:
            self.open_at(self.url)

    def open_at(self, address):
        self.driver.get(address)
        self.wait(lambda: self.js("return document.documentElement.dataset.ready"))

    def encrypt_and_decrypt(self, text):
        edit1 = self.driver.find_element("id", "Edit1")
        edit1.clear()
        ActionChains(self.driver).click(edit1).send_keys(text).perform()
        self.driver.find_element("id", "encrypt").click()
        ciphertext = self.js("return document.getElementById('Edit2').value")
        self.driver.find_element("id", "decrypt").click()
        return ciphertext, self.js("return document.getElementById('Edit3').value")

    def controlled(self):
        return self.js("return navigator.serviceWorker.controller !== null")

    def install(self):
        """The site visited and its worker in control, as once it is
        installed."""
        self.open()
        self.driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[arguments.length - 1]())")
        self.open(reload=True)
        self.assertTrue(self.controlled())

    @contextlib.contextmanager
    def tab(self):
        """A new tab, whose history holds only a case's own entries (a tab's
        keeps 50): the length of its history as it starts."""
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        try:
            yield self.js("return history.length")
        finally:
            self.driver.close()
            self.driver.switch_to.window(first)

    def state(self, edit2=None, timeout=10):
        """Edit2, the focus, the address, the length of the history and the
        settings' summary, once Edit2 holds edit2 or timeout seconds have
        passed."""
        read = ("return {edit2: document.getElementById('Edit2')?.value, focused: document.activeElement?.id,"
                " href: location.href, history: history.length,"
                " settings: document.querySelector('#settings summary')?.textContent}")
        if edit2 is not None:
            try:
                self.wait(lambda: self.js("return document.documentElement.dataset.ready")
                          and self.js(read)["edit2"] == edit2, timeout=timeout, every=0.1)
            except TimeoutException:
                pass
        return self.js(read)

    def decrypted(self):
        self.driver.find_element("id", "decrypt").click()
        return self.js("return document.getElementById('Edit3').value")

    def asked(self):
        """What the server was asked for beyond the site's own files."""
        own = {"/" + name for name in os.listdir(SITE)} | {"/"}
        return set(self.server.requests) - own

    def console(self):
        """What the pages said in the console since it was last asked."""
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def cache_names(self):
        return self.driver.execute_async_script("caches.keys().then(arguments[arguments.length - 1])")

    def test_installable_offline_and_replaced_by_a_new_version(self):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": page_test.RECORD_COMPILES})
        self.open()
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        self.assertEqual(errors, [])
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest["errors"], [])
        # Kept once its worker is active; a visit after that is its.
        self.driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[arguments.length - 1]())")
        self.open(reload=True)
        self.assertTrue(self.controlled())
        self.assertEqual(self.encrypt_and_decrypt("Hello"), (HELLO, "Hello"))
        [first_cache] = self.cache_names()

        self.server.stop()
        self.open(reload=True)
        self.assertTrue(self.controlled())
        # The module's own file, from the worker's cache, compiled as it comes.
        self.assertEqual(self.js("return compiles"), [["compileStreaming", self.url + "textcipher-simd.wasm"]])
        self.assertEqual(self.encrypt_and_decrypt("Hello"), (HELLO, "Hello"))
        # Another address within the site, as a home-screen start may give.
        self.driver.get(self.url + "?from=home-screen")
        self.wait(lambda: self.js("return document.documentElement.dataset.ready"))
        ciphertext, decrypted = self.encrypt_and_decrypt("offline")
        self.assertEqual((ciphertext[:8], len(ciphertext), decrypted), ("07000000", 40, "offline"))

        # A new version over the old, at the same address.
        next_site = os.path.join(self.folder.name, "next")
        next_page = os.path.join(self.folder.name, "textcipher.html")
        with open(PAGE, encoding="utf-8") as f:
            html = f.read()
        version = re.search(r'<p id="version">textcipher ([^<]*)</p>', html).group(1)
        with open(next_page, "w", encoding="utf-8") as f:
            f.write(html.replace(f"textcipher {version}</p>", f"textcipher {version}-next</p>"))
        subprocess.run([sys.executable, MAKE_SITE, next_page, ICON, SERVICE_WORKER, version + "-next", next_site],
                       check=True)
        self.server.start(next_site)
        # The browser looks for a new worker once the page has been left
        # alone a moment after a visit (asked often, it waits on), and the
        # visit after it has been taken shows the new page. On a busy machine
        # a visit's look can come to nothing, so the visits go on, as a
        # user's would, for up to four minutes.
        def taken():
            return self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
                Promise.all([caches.keys(), navigator.serviceWorker.getRegistration()]).then(([names, r]) =>
                  done(names.some((name) => name.includes(arguments[0])) && !r.installing && !r.waiting
                       && r.active?.state === 'activated'));""", version + "-next")
        deadline = time.monotonic() + 240
        while True:
            self.open(reload=True)
            with contextlib.suppress(TimeoutException):
                self.wait(taken, timeout=30, every=5)
                break
            self.assertLess(time.monotonic(), deadline, "the new version was never taken")
        self.open(reload=True)
        self.assertTrue(self.js("return document.getElementById('version').textContent").startswith(
            f"textcipher {version}-next,"))
        self.assertEqual(self.encrypt_and_decrypt("Hello"), (HELLO, "Hello"))
        self.wait(lambda: first_cache not in self.cache_names())
        [second_cache] = self.cache_names()
        self.assertIn(version + "-next", second_cache)

        # Nothing asked for but the site's own files, and no text in an address.
        self.assertEqual(self.asked() - {"/?from=home-screen"}, set())
        for path in set(self.server.requests):
            self.assertNotIn("offline", path)
            self.assertNotIn("Hello", path)

    def test_without_simd_only_the_scalar_module_is_taken(self):
        for source in (page_test.REFUSE_SIMD, page_test.RECORD_COMPILES):
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})
        self.install()
        for connection in ("online", "offline"):
            with self.subTest(connection=connection):
                if connection == "offline":
                    self.server.stop()
                    self.open(reload=True)
                self.assertEqual(self.js("return compiles"), [["compileStreaming", self.url + "textcipher-scalar.wasm"]])
                self.assertEqual(self.js("return textcipher.implementation"), "bitsliced")
                self.assertEqual(self.encrypt_and_decrypt("Hello"), (HELLO, "Hello"))

    def test_a_module_that_cannot_be_had_is_said(self):
        # A host that lacks the module's file: the form is there, and the
        # page says why its buttons will not answer.
        broken = os.path.join(self.folder.name, "broken")
        shutil.copytree(SITE, broken)
        os.remove(os.path.join(broken, "textcipher-simd.wasm"))
        self.server.stop()
        self.server.start(broken)
        self.driver.get(self.url)
        note = self.wait(lambda: self.js("return document.getElementById('takeOutNote').textContent"))
        self.assertTrue(note.startswith("textcipher could not start: "), note)
        self.assertIsNone(self.js("return document.documentElement.dataset.ready"))
        self.assertEqual(self.js("return document.getElementById('Edit1').value"), "Edit1")

    def test_what_browsers_and_auditors_check(self):
        with open(os.path.join(SITE, "index.html"), "rb") as f:
            end = page_test.declared_by(f.read())
        self.assertIsNotNone(end)
        self.assertLessEqual(end, page_test.PRESCAN)
        self.open()
        # An identity of its own, not the start address it would default to.
        self.assertEqual(self.driver.execute_cdp_cmd("Page.getAppId", {}).get("appId"), self.url + "textcipher")
        # Chromium warns of a deprecated <meta> in the console.
        self.assertEqual([m for m in self.console() if "deprecated" in m], [])
        self.open_at(self.url + "index.html")
        self.assertEqual(self.driver.title, "textcipher")

    def test_offline_the_ask_for_a_new_version_fails_without_a_word(self):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": RECORD_UPDATES})
        self.install()
        self.server.stop()
        self.console()
        # Offline indeed: visits until one's update has failed (the first
        # may still end the update a visit online began).
        for _ in range(5):
            self.open(reload=True)
            self.assertTrue(self.controlled())
            self.wait(lambda: self.js("return updates.length > 0 && !updates.includes('pending')"))
            if self.js("return updates.some((u) => u.startsWith('rejected: '))"):
                break
        self.assertTrue(self.js("return updates.some((u) => u.startsWith('rejected: '))"), self.js("return updates"))
        # A rejection is reported once the task that left it ends; a moment
        # later none may have come.
        time.sleep(1)
        self.assertEqual(self.js("return uncaught"), [])
        self.assertEqual([m for m in self.console() if "Uncaught" in m], [])
        self.assertFalse(self.js("return document.getElementById('failure').open"))
        self.assertEqual(self.js("return document.getElementById('takeOutNote').textContent"), "")
        self.assertEqual(self.encrypt_and_decrypt("Hello"), (HELLO, "Hello"))

    def test_a_deeper_address_is_the_site_with_its_own_links(self):
        self.install()
        deeper = self.url + "some/other/page"
        for connection in ("online", "offline"):
            with self.subTest(connection=connection), self.tab():
                if connection == "offline":
                    self.server.stop()
                self.open_at(f"{deeper}#{HELLO}")
                self.assertEqual(self.state(HELLO)["href"], self.url)
                self.assertEqual(self.state(HELLO)["edit2"], HELLO)
                links = self.js("return [...document.querySelectorAll('link[href]')].map((l) => l.href)")
                self.assertEqual(links, [self.url + name for name in
                                         ("manifest.webmanifest", "icon-192.png", "apple-touch-icon.png")])
                self.assertEqual(self.driver.execute_cdp_cmd("Page.getAppManifest", {})["errors"], [])
                scopes = self.driver.execute_async_script("""const done = arguments[arguments.length - 1];
                    navigator.serviceWorker.ready.then(() => navigator.serviceWorker.getRegistrations())
                      .then((all) => done(all.map((r) => r.scope)));""")
                self.assertEqual(scopes, [self.url])
                self.assertEqual([m for m in self.console() if "Uncaught" in m or "404" in m], [])
                self.assertEqual(self.decrypted(), "Hello")
        self.assertEqual(self.asked(), set())

    def test_a_shared_text_enters_edit2_and_never_the_server(self):
        with open(os.path.join(SITE, "manifest.webmanifest"), encoding="utf-8") as f:
            target = json.load(f)["share_target"]
        self.install()
        for fields in SHARES:
            with self.subTest(fields=fields), self.tab() as before:
                # From another page, as a phone's share sheet posts it to the
                # manifest's target.
                self.js("""const [target, action, fields] = arguments;
                    const form = Object.assign(document.createElement('form'),
                                               {method: target.method, enctype: target.enctype, action});
                    for (const [field, value] of Object.entries(fields))
                      form.append(Object.assign(document.createElement('textarea'),
                                                {name: target.params[field], value}));
                    document.body.append(form);
                    form.submit();""", target, self.url + target["action"], fields)
                # One entry, the page's: none for the share.
                self.assertEqual(self.state(HELLO), {"edit2": HELLO, "focused": "decrypt", "href": self.url,
                                                     "history": before + 1,
                                                     "settings": "Settings: UTF-8, no key text set"})
                self.assertEqual(self.decrypted(), "Hello")
                # The page again is the page alone: the text is neither
                # posted again nor handed over twice (a message takes
                # milliseconds).
                self.open(reload=True)
                self.assertEqual(self.state(HELLO, timeout=2)["edit2"], "Edit2")
        self.assertEqual(self.asked(), set())
        self.assertFalse(any(request.startswith("POST") for request in self.server.requests))

    def test_a_fragment_link_enters_edit2_and_leaves_the_address(self):
        for place, address in (("site", self.url), ("single page", pathlib.Path(PAGE).resolve().as_uri())):
            for fragment, charset, edit2 in FRAGMENTS:
                with self.subTest(place=place, fragment=fragment, charset=charset):
                    if charset:
                        self.driver.get(address)
                        self.js("localStorage.setItem('textcipher.encoding', arguments[0])", charset)
                    try:
                        with self.tab() as before:
                            self.driver.get(address + "#" + fragment)
                            self.assertEqual(self.state(edit2 or "Edit2"), {
                                "edit2": edit2 or "Edit2", "focused": "decrypt" if edit2 else "Edit1",
                                "href": address, "history": before + 1,
                                "settings": f"Settings: {charset or 'UTF-8'}, no key text set"})
                    finally:
                        if charset:
                            self.js("localStorage.clear()")
            with self.subTest(place=place, fragment="while open"), self.tab() as before:
                # A link followed while the page is open (the same document)
                # takes the place of what Edit2 held.
                self.open_at(address)
                self.js("document.getElementById('Edit2').value = 'typed'")
                self.driver.get(address + "#" + HELLO)
                self.assertEqual(self.state(HELLO), {"edit2": HELLO, "focused": "decrypt", "href": address,
                                                     "history": before + 2,
                                                     "settings": "Settings: UTF-8, no key text set"})
                self.assertEqual(self.decrypted(), "Hello")
                # Neither entry of the history holds it.
                self.driver.back()
                self.assertEqual(self.js("return location.href"), address)
                self.driver.forward()
                self.assertEqual(self.js("return location.href"), address)
        self.assertEqual(self.asked(), set())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
