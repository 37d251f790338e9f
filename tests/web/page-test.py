#!/usr/bin/python3
"""The page in headless Chromium, opened from file:// and driven by real key
events, and its module API against the Linux build's textcipher-cli.
Without that build the cases that need it are skipped, and where nothing
else failed the run ends with 77, the tests' SKIP_RETURN_CODE, as the
Windows preset's comparisons do, unless TEXTCIPHER_LINUX_BUILD_REQUIRED is
set (tools/test sets it).
Usage: page-test.py PAGE LINUX_CLI SCREENSHOT_DIR [TEST...]"""
import base64
import gzip
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "web", "page"))
import delta  # noqa: E402

PAGE, LINUX_CLI, SCREENSHOTS = sys.argv[1:4]
HELLO = "05000000FDF95B65B39675502AD10BD19081EFE2"  # the README's ciphertext text of "Hello"
GREEK, CJK = "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1", "\u6f22\u5b57"  # Ελλάδα, 漢字
KEY_TEXT_CUT = "only the first 16 bytes of the key text are used"
VECTOR = "vector permute (WebAssembly SIMD)"
# An engine without SIMD, as far as the page's choice can tell: 0xFD begins
# every SIMD instruction, and the module it asks about has no other.
REFUSE_SIMD = """const validate = WebAssembly.validate;
WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(0xFD) && validate(bytes);"""
SKIPPED = 77
# Records each compilation of a module, by the call that asked for it, with
# the module's size or address: window.compiles.
RECORD_COMPILES = """window.compiles = [];
const { compile, compileStreaming, instantiate } = WebAssembly;
const held = window.moduleHeld ?? Promise.resolve();
WebAssembly.compile = (bytes) => {
  compiles.push(['compile', bytes.byteLength]);
  return held.then(() => compile(bytes));
};
WebAssembly.compileStreaming = (source) => {
  const entry = ['compileStreaming'];
  compiles.push(entry);
  return held.then(() => source).then((response) => {
    entry.push(response.url);
    return compileStreaming(response);
  });
};
WebAssembly.instantiate = (source, imports) => {
  compiles.push(['instantiate', source instanceof WebAssembly.Module ? 'compiled' : source.byteLength]);
  return held.then(() => instantiate(source, imports));
};
WebAssembly.Module = new Proxy(WebAssembly.Module, {construct(target, args) {
  compiles.push(['Module', args[0].byteLength]);
  return Reflect.construct(target, args);
}});"""
# The module's compilation held back until the test calls releaseModule(),
# as on a slow phone, with the compilations recorded.
HOLD_MODULE = """window.moduleHeld = new Promise((resolve) => { window.releaseModule = resolve; });
""" + RECORD_COMPILES
# A browser takes the character set from a <meta> only in the page's first
# 1,024 bytes (the HTML standard's prescan).
PRESCAN = 1024
# A browser's share, where the test gives the page one: it records what it
# was given and ends as window.shareEnds says ("AbortError" for a share
# sheet closed, else fulfilled).
FAKE_SHARE = """window.shared = [];
navigator.share = (data) => {
  window.shared.push(data);
  return window.shareEnds ? Promise.reject(new DOMException('The share ended: ' + window.shareEnds, window.shareEnds))
    : Promise.resolve();
};"""


def declared_by(html):
    """Where the page's <meta charset> ends, in bytes (None: nowhere)."""
    at = html.find(b'<meta charset="utf-8">')
    return None if at < 0 else at + len(b'<meta charset="utf-8">')


def carried_modules(page):
    """The SIMD module and the scalar one the page carries."""
    with open(page, encoding="utf-8") as f:
        carried = {name: gzip.decompress(base64.b64decode(data)) for name, data in re.findall(
            r'<script type="application/octet-stream" id="([^"]+)">([^<]*)</script>', f.read())}
    simd = carried["textcipher-simd-wasm"]
    return simd, delta.apply(simd, carried["textcipher-scalar-delta"])


def linux_cli():
    """The Linux build's textcipher-cli, which a case compares with; without
    it the case is skipped, or fails where the build is required."""
    if not os.path.isfile(LINUX_CLI):
        message = f"no Linux textcipher-cli at {LINUX_CLI}: build the Linux preset (gcc) first"
        if os.environ.get("TEXTCIPHER_LINUX_BUILD_REQUIRED"):
            raise AssertionError(message)
        raise unittest.SkipTest(message)
    return LINUX_CLI


def main(argv):
    """Runs the cases; where some were skipped for want of the Linux build
    and none failed, says so and ends as skipped."""
    result = unittest.main(argv=argv, verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    missing = sorted({reason for _, reason in result.skipped if reason.startswith("no Linux ")})
    if missing:
        print(f"skipped, {missing[0]}")
        sys.exit(SKIPPED)


def start_chromium(profile, width, height=768, flags=()):
    options = webdriver.ChromeOptions()
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={profile}", f"--window-size={width},{height}", *flags):
        options.add_argument(flag)
    options.binary_location = "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class PageCase(unittest.TestCase):
    """One Chromium with a fresh profile per class; each test opens the page
    afresh, with the network log of its own loading only."""

    width = 1024
    simd = True  # else WebAssembly.validate refuses SIMD before the page runs
    share = False  # else the browser offers a share (FAKE_SHARE)
    held = False  # else the module's compilation waits for releaseModule() (HOLD_MODULE)
    chromium_flags = ()

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.TemporaryDirectory()
        cls.driver = start_chromium(cls.profile.name, cls.width, flags=cls.chromium_flags)
        if not cls.simd:
            cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": REFUSE_SIMD})
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": HOLD_MODULE if cls.held else RECORD_COMPILES})
        if cls.share:
            cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FAKE_SHARE})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.profile.cleanup()

    def setUp(self):
        self.open_page()

    def open_page(self, page=PAGE):
        self.driver.get("about:blank")
        self.driver.get_log("performance")
        self.driver.get(pathlib.Path(page).resolve().as_uri())
        WebDriverWait(self.driver, 30).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))

    def tearDown(self):
        os.makedirs(SCREENSHOTS, exist_ok=True)
        self.driver.save_screenshot(os.path.join(SCREENSHOTS, self.id().rsplit(".", 1)[-1] + ".png"))

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def focused(self):
        return self.js("return document.activeElement.id")

    def value(self, name):
        return self.js("return document.getElementById(arguments[0]).value", name)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def choose_charset(self, name):
        self.addCleanup(self.js, "localStorage.clear()")
        self.js("document.getElementById('settings').open = true")
        Select(self.driver.find_element(By.ID, "encoding")).select_by_visible_text(name)

    def summary(self):
        return self.js("return document.querySelector('#settings summary').textContent")

    def key_text_note(self):
        return self.js("return document.getElementById('keyTextNote').textContent")

    def take_out_note(self):
        return self.js("return document.getElementById('takeOutNote').textContent")

    def said(self, note):
        """The live region beside Copy and Share, once it says anything."""
        WebDriverWait(self.driver, 10).until(lambda d: self.take_out_note() != "")
        self.assertEqual(self.take_out_note(), note)

    def paste_into_edit1(self):
        self.js("const e = document.getElementById('Edit1'); e.value = ''; e.focus()")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        return self.value("Edit1")

    def dialog(self):
        return self.js("""const d = document.getElementById('failure');
            return {open: d.open, modal: d.matches(':modal'), role: d.getAttribute('role'),
                    caption: d.querySelector('.dialog-caption').textContent,
                    text: d.querySelector('.dialog-text').textContent,
                    focused: document.activeElement === d.querySelector('button')}""")


class Form(PageCase):
    def test_first_focus_selects_edit1(self):
        self.assertEqual(self.focused(), "Edit1")
        self.assertEqual(self.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd]"), [0, 5])
        self.assertEqual(self.driver.title, "textcipher")
        self.assertEqual([self.value(n) for n in ("Edit1", "Edit2", "Edit3")], ["Edit1", "Edit2", "Edit3"])

    def test_tab_order_then_out_of_the_form(self):
        order = []
        for _ in range(5):
            self.keys(Keys.TAB)
            order.append(self.focused())
        self.assertEqual(order[:4], ["Edit2", "Edit3", "encrypt", "decrypt"])
        self.assertFalse(self.js("return document.querySelector('.form').contains(document.activeElement)"))

    def test_keyboard_entry_selects_the_whole_text(self):
        self.keys(Keys.TAB)
        self.assertEqual(self.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd]"), [0, 5])

    def test_type_encrypt_by_space_decrypt_by_enter(self):
        self.keys("Hello")  # replaces the selected "Edit1"
        self.assertEqual(self.value("Edit1"), "Hello")
        self.keys(Keys.TAB, Keys.TAB, Keys.TAB, Keys.SPACE)
        self.assertEqual(self.focused(), "encrypt")
        self.assertEqual(self.value("Edit2"), HELLO)
        self.keys(Keys.TAB, Keys.ENTER)
        self.assertEqual(self.focused(), "decrypt")
        self.assertEqual(self.value("Edit3"), "Hello")

    def test_decrypted_bytes_shown_as_the_decoder_reads_them(self):
        # Broken UTF-8 is one U+FFFD per broken piece and a byte-order mark is
        # the character it is, short texts and long alike.
        cases = [(b"ab\xc3", "ab\ufffd"), (b"\xe6\xbcx", "\ufffdx"), (b"\xc0\x80z", "\ufffd\ufffdz"),
                 (b"\xef\xbb\xbfHi", "\ufeffHi"), (b"\xef\xbb\xbf" + b"a" * 20, "\ufeff" + "a" * 20),
                 (b"x" * 20 + b"\xe6\xbc", "x" * 20 + "\ufffd")]
        cli = linux_cli()
        for text, shown in cases:
            with self.subTest(text=text):
                environment = {k: v for k, v in os.environ.items() if not k.startswith("TEXTCIPHER_")}
                ciphertext = subprocess.run([cli.encode(), b"encrypt", text], env=environment, check=True,
                                            capture_output=True, text=True).stdout.strip()
                self.js("document.getElementById('Edit2').value = arguments[0]", ciphertext)
                self.driver.find_element(By.ID, "decrypt").click()
                self.assertEqual(self.value("Edit3"), shown)

    def test_decrypt_passes_over_blanks_around_edit2(self):
        # as a chat's copy brings them, by the rule of the desktop fields and the command line
        self.js("document.getElementById('Edit2').value = arguments[0]", "\u00a0\ufeff" + HELLO + " \u3000")
        self.driver.find_element(By.ID, "decrypt").click()
        self.assertEqual(self.value("Edit3"), "Hello")

    def test_enter_and_escape_in_a_field_do_nothing(self):
        self.keys(Keys.ENTER, Keys.ESCAPE)
        self.assertEqual(self.focused(), "Edit1")
        self.assertEqual([self.value(n) for n in ("Edit1", "Edit2", "Edit3")], ["Edit1", "Edit2", "Edit3"])
        self.assertFalse(self.dialog()["open"])

    def test_settings_key_text_and_character_set(self):
        self.keys("Hello")
        self.js("document.getElementById('settings').open = true")
        self.driver.find_element(By.ID, "emptyKeyText").click()
        self.driver.find_element(By.ID, "encrypt").click()
        self.assertEqual(self.value("Edit2"), self.js("return textcipher.encrypt('Hello', {keyText: ''})"))
        self.assertNotEqual(self.value("Edit2"), HELLO)
        # A key text typed in the area takes the place of the empty one, in
        # the character set as the text is.
        self.driver.find_element(By.ID, "keyText").send_keys("Schl\u00fcssel")
        self.assertFalse(self.driver.find_element(By.ID, "emptyKeyText").is_selected())
        Select(self.driver.find_element(By.ID, "encoding")).select_by_visible_text("windows-1252")
        self.addCleanup(self.js, "localStorage.clear()")
        self.driver.find_element(By.ID, "encrypt").click()
        self.assertEqual(self.value("Edit2"), self.js(
            "return textcipher.encrypt('Hello', {keyText: 'Schl\u00fcssel', encoding: 'windows-1252'})"))
        self.driver.find_element(By.ID, "decrypt").click()
        self.assertEqual(self.value("Edit3"), "Hello")

    def test_failures_show_the_dialog_and_give_the_focus_back(self):
        cases = [("12G4", "'0xG4' is not a valid integer value.", Keys.ENTER),
                 ("0500000012", "Invalid buffer size for decryption.", Keys.ESCAPE),
                 ("12G4", "'0xG4' is not a valid integer value.", Keys.SPACE)]
        self.keys(Keys.TAB)  # into Edit2, its text selected
        for ciphertext, message, close in cases:
            with self.subTest(ciphertext=ciphertext, close=close):
                self.assertEqual(self.focused(), "Edit2")
                self.keys(ciphertext, Keys.TAB, Keys.TAB, Keys.TAB, Keys.ENTER)
                self.assertEqual(self.dialog(), {"open": True, "modal": True, "role": "alertdialog",
                                                 "caption": "textcipher", "text": message, "focused": True})
                # The form cannot be used while the dialog is open.
                ActionChains(self.driver).move_to_element(self.driver.find_element(By.ID, "Edit1")).click().perform()
                self.assertTrue(self.dialog()["focused"])
                self.keys(close)
                self.assertFalse(self.dialog()["open"])
                self.assertEqual(self.focused(), "decrypt")
                self.assertEqual(self.value("Edit3"), "Edit3")
                ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB * 3).key_up(Keys.SHIFT).perform()

    def test_a_tab_right_after_the_dialog_closes_goes_on_from_where_the_focus_went_back(self):
        # The focus returning a task late took back such a Tab about one
        # time in eight, so each way is tried often.
        for close in (Keys.ENTER, Keys.ESCAPE, Keys.SPACE, "click"):
            with self.subTest(close=close):
                for _ in range(10):
                    self.js("document.getElementById('Edit2').value = '12G4'; document.getElementById('decrypt').focus()")
                    self.keys(Keys.ENTER)
                    self.assertTrue(self.dialog()["open"])
                    chain = ActionChains(self.driver, duration=0)
                    if close == "click":
                        chain.move_to_element(self.driver.find_element(By.CSS_SELECTOR, "#failure button")).click()
                    else:
                        chain.send_keys(close)
                    chain.send_keys(Keys.TAB).perform()
                    self.assertEqual(self.focused(), "copy")

    def test_a_field_holds_what_the_character_set_carries(self):
        self.addCleanup(self.js, "localStorage.clear()")
        self.js("document.getElementById('settings').open = true")
        Select(self.driver.find_element(By.ID, "encoding")).select_by_visible_text("windows-1252")
        self.driver.find_element(By.ID, "Edit1").click()
        self.keys(Keys.END)
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "\u6f22\u20ac"})
        self.assertEqual(self.value("Edit1"), "Edit1?\u20ac")
        self.driver.find_element(By.ID, "encrypt").click()
        self.assertEqual(self.value("Edit2"),
                         self.js("return textcipher.encrypt('Edit1?\u20ac', {encoding: 'windows-1252'})"))
        # The choice outlives the page; the key text is never kept.
        self.driver.refresh()
        WebDriverWait(self.driver, 30).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        self.assertEqual(self.value("encoding"), "windows-1252")

    def test_a_set_switch_carries_what_the_fields_hold(self):
        # the set, then what Edit1 and Edit3 hold of the Greek and the CJK
        cases = [("windows-1252", "??????", "??"), ("windows-1253", GREEK, "??"),
                 ("CP932", "\u0395\u03bb\u03bb?\u03b4\u03b1", CJK), ("EUC-JP", GREEK, CJK)]
        for charset, edit1, edit3 in cases:
            with self.subTest(charset=charset):
                self.open_page()
                try:
                    self.driver.execute_cdp_cmd("Input.insertText", {"text": GREEK})  # in place of the selected "Edit1"
                    self.keys(Keys.TAB, Keys.TAB)
                    self.driver.execute_cdp_cmd("Input.insertText", {"text": CJK})
                    self.assertEqual([self.value("Edit1"), self.value("Edit3")], [GREEK, CJK])
                    self.choose_charset(charset)
                    self.assertEqual([self.value(n) for n in ("Edit1", "Edit2", "Edit3")], [edit1, "Edit2", edit3])
                    # What Edit1 shows is what is encrypted, and comes back.
                    self.driver.find_element(By.ID, "encrypt").click()
                    self.driver.find_element(By.ID, "decrypt").click()
                    self.assertFalse(self.dialog()["open"])
                    self.assertEqual(self.value("Edit3"), edit1)
                    self.assertEqual(self.value("Edit2"), self.js(
                        "return textcipher.encrypt(arguments[0], {encoding: arguments[1]})", edit1, charset))
                finally:
                    # The next case starts in UTF-8.
                    self.js("localStorage.clear()")

    def test_the_summary_names_the_set_and_whether_a_key_text_is_set(self):
        self.assertEqual(self.summary(), "Settings: UTF-8, no key text set")
        self.assertEqual(self.js("return document.getElementById('keyText').placeholder"), "731")
        self.choose_charset("windows-1252")
        self.assertEqual(self.summary(), "Settings: windows-1252, no key text set")
        key_text = self.driver.find_element(By.ID, "keyText")
        empty = self.driver.find_element(By.ID, "emptyKeyText")
        empty.click()
        self.assertEqual(self.summary(), "Settings: windows-1252, the empty key text")
        key_text.send_keys("hidden")
        self.assertEqual(self.summary(), "Settings: windows-1252, a key text set")
        self.assertNotIn("hidden", self.js("return document.getElementById('settings').innerText"))
        key_text.send_keys(Keys.BACK_SPACE * 6)
        self.assertEqual(self.summary(), "Settings: windows-1252, no key text set")
        # The kept set is named with the settings closed; the key text was
        # not kept.
        key_text.send_keys("hidden")
        self.driver.refresh()
        WebDriverWait(self.driver, 30).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        self.assertFalse(self.js("return document.getElementById('settings').open"))
        self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, "#settings summary").is_displayed())
        self.assertEqual(self.summary(), "Settings: windows-1252, no key text set")

    def test_a_long_key_text_is_said_beside_its_field(self):
        # Said in the command line's words.
        cut = subprocess.run([linux_cli(), "encrypt", "t"], env=dict(os.environ, TEXTCIPHER_KEY_TEXT="k" * 17),
                             check=True, capture_output=True, text=True).stderr
        self.assertEqual(cut, f"textcipher-cli: {KEY_TEXT_CUT}\n")
        self.js("document.getElementById('settings').open = true")
        key_text = self.driver.find_element(By.ID, "keyText")
        self.assertEqual(self.key_text_note(), "")
        # what is typed, and whether the note is there; the key is made of bytes
        cases = [("0123456789abcdef", ""), ("g", KEY_TEXT_CUT), (Keys.BACK_SPACE, ""),
                 (Keys.BACK_SPACE * 16 + "\u00fc" * 9, KEY_TEXT_CUT)]
        for typed, note in cases:
            with self.subTest(typed=typed):
                key_text.send_keys(typed)
                self.assertEqual(self.key_text_note(), note)
        # Nine bytes in windows-1252, eighteen in UTF-8.
        self.choose_charset("windows-1252")
        self.assertEqual(self.key_text_note(), "")
        self.choose_charset("UTF-8")
        self.assertEqual(self.key_text_note(), KEY_TEXT_CUT)
        self.driver.find_element(By.ID, "emptyKeyText").click()
        self.assertEqual(self.key_text_note(), "")
        # On the line under the field, and what the field is described by.
        self.assertEqual(self.js("return document.getElementById('keyText').getAttribute('aria-describedby')"),
                         "keyTextNote")
        key_text.send_keys("0123456789abcdefg")
        field, note = (self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                               "return [r.left, r.right, r.top, r.bottom]", n) for n in ("keyText", "keyTextNote"))
        self.assertTrue(self.driver.find_element(By.ID, "keyTextNote").is_displayed())
        self.assertGreaterEqual(note[2], field[3] - 1)
        self.assertLess(note[2], field[3] + 8)

    def test_titled_textcipher_whatever_the_file_is_named(self):
        # A site's index.html, a copy saved under a name of its own: the title
        # and the dialog's caption are the program's name all the same.
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        for name in ("index.html", "mypage.html", "textcipher (1).html"):
            with self.subTest(name=name):
                copy = os.path.join(folder.name, name)
                shutil.copyfile(PAGE, copy)
                self.open_page(copy)
                self.assertEqual(self.driver.title, "textcipher")
                self.js("document.getElementById('Edit2').value = '12G4'")
                self.driver.find_element(By.ID, "decrypt").click()
                self.assertEqual(self.dialog()["caption"], "textcipher")

    def test_the_character_set_is_said_where_a_browser_looks_for_it(self):
        with open(PAGE, "rb") as f:
            end = declared_by(f.read())
        self.assertIsNotNone(end)
        self.assertLessEqual(end, PRESCAN)
        self.assertEqual(self.js("return document.characterSet"), "UTF-8")

    def test_one_main_landmark_holds_the_page_and_the_caption_is_its_heading(self):
        # As auditors check: one main landmark, the caption "Form1" the one
        # level-one heading, nothing shown outside a landmark (the dialog is
        # one of its own), and the designed form as it was.
        self.assertEqual(self.js("return [...document.querySelectorAll('main')].map((e) => e.id)"), ["window"])
        self.assertEqual(self.js("return [...document.querySelectorAll('h1')].map((e) => [e.className, e.textContent])"),
                         [["caption", "Form1"]])
        outside = self.js("""return [...document.body.querySelectorAll('*')].filter((e) =>
              e.getClientRects().length > 0 && !e.closest('main, dialog, script, style, noscript')
              && ([...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== '')
                  || e.matches('input, button, select, summary')))
            .map((e) => e.id || e.className || e.tagName)""")
        self.assertEqual(outside, [])
        nodes = [n for n in self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
                 if not n.get("ignored") and "role" in n]
        self.assertEqual([n["role"]["value"] for n in nodes].count("main"), 1)
        headings = [(n.get("name", {}).get("value"), {p["name"]: p["value"]["value"] for p in n.get("properties", [])}
                     .get("level")) for n in nodes if n["role"]["value"] == "heading"]
        self.assertEqual(headings, [("Form1", 1)])
        self.assertEqual(self.js("return [...document.querySelector('.form').querySelectorAll('input, button')]"
                                 ".map((e) => e.id)"), ["Edit1", "Edit2", "Edit3", "encrypt", "decrypt"])

    def test_copy_puts_the_ciphertext_text_on_the_clipboard_and_says_so(self):
        self.keys("Hello")
        self.driver.find_element(By.ID, "encrypt").click()
        # Beside the form, not in it; Share only where the browser offers one.
        self.assertFalse(self.js("return document.querySelector('.form').contains(document.getElementById('copy'))"))
        self.assertEqual(self.driver.find_element(By.ID, "share").is_displayed(),
                         self.js("return typeof navigator.share === 'function'"))
        self.assertEqual(self.js("return document.getElementById('takeOutNote').getAttribute('role')"), "status")
        self.js("return navigator.clipboard.writeText('before')")
        copy = self.driver.find_element(By.ID, "copy")
        copy.click()
        self.said("Ciphertext text copied.")
        self.assertEqual(self.paste_into_edit1(), HELLO)
        # A clipboard that refuses, and an empty field: said, nothing copied.
        self.js("return navigator.clipboard.writeText('before')")
        self.js("Object.defineProperty(navigator.clipboard, 'writeText', {configurable: true, value: () =>"
                " Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'))})")
        copy.click()
        self.said("Ciphertext text not copied: Write permission denied.")
        self.js("delete navigator.clipboard.writeText; document.getElementById('Edit2').value = ''")
        copy.click()
        self.said("The ciphertext text is empty.")
        self.assertEqual(self.paste_into_edit1(), "before")
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        named = {(n["role"]["value"], n.get("name", {}).get("value")) for n in nodes if "role" in n}
        self.assertIn(("button", "Copy the ciphertext text"), named)
        self.assertIn("status", {role for role, _ in named})

    def test_accessible_names(self):
        names = self.js("return [...document.querySelectorAll('.form input, .form button')]"
                        ".map((e) => [e.id, e.getAttribute('aria-label')])")
        self.assertEqual(names, [["Edit1", "Text"], ["Edit2", "Ciphertext text"], ["Edit3", "Decrypted text"],
                                 ["encrypt", "Encrypt"], ["decrypt", "Decrypt"]])

    def test_accessibility_tree_has_the_names(self):
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        named = {(n["role"]["value"], n.get("name", {}).get("value")) for n in nodes if "role" in n}
        for role, name in (("textbox", "Text"), ("textbox", "Ciphertext text"), ("textbox", "Decrypted text"),
                           ("button", "Encrypt"), ("button", "Decrypt")):
            self.assertIn((role, name), named)

    def test_the_dialog_is_announced_with_its_text(self):
        self.keys(Keys.TAB, "12G4", Keys.TAB, Keys.TAB, Keys.TAB, Keys.ENTER)
        self.assertTrue(self.dialog()["open"])
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        announced = [(n.get("name", {}).get("value"), n.get("description", {}).get("value"))
                     for n in nodes if n.get("role", {}).get("value") == "alertdialog" and not n.get("ignored")]
        self.assertEqual(announced, [("textcipher", "'0xG4' is not a valid integer value.")])
        # The icon is drawn in the page and says nothing of its own.
        icon = self.js("const i = document.querySelector('#failure .dialog-icon');"
                       "return [i.tagName.toLowerCase(), i.getAttribute('aria-hidden'), i.getBoundingClientRect().width]")
        self.assertEqual(icon, ["svg", "true", 32])

    def test_a_long_paste_is_taken_whole(self):
        text = "\u00e9" + "0123456789" * 5000
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})  # as a paste puts it in place of the selection
        self.assertEqual(self.value("Edit1"), text)
        self.keys(Keys.TAB, Keys.TAB, Keys.TAB, Keys.SPACE)
        self.assertEqual(self.value("Edit2"), self.js("return textcipher.encrypt(arguments[0])", text))

    def test_a_paste_or_a_drop_takes_the_first_line(self):
        # What the field holds and its selection, what comes in, what it holds then.
        cases = (("", (0, 0), "ab\ncd", "ab"),
                 ("", (0, 0), "ab\r\ncd\ref", "ab"),
                 ("xy", (1, 1), "ab\rcd", "xaby"),
                 ("", (0, 0), "\U0001F600 a\n", "\U0001F600 a"),
                 ("xy", (0, 2), "\nab", ""),
                 ("xy", (1, 1), "\nab", "xy"))
        edit = self.driver.find_element(By.ID, "Edit1")
        edit.click()
        for held, (start, end), text, expected in cases:
            with self.subTest(held=held, text=text):
                self.js("const e = document.getElementById('Edit1'); e.value = arguments[0];"
                        "e.setSelectionRange(arguments[1], arguments[2])", held, start, end)
                self.js("return navigator.clipboard.writeText(arguments[0])", text)
                ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
                self.assertEqual(self.value("Edit1"), expected)
        # The paste is one edit, which undo takes back.
        self.js("document.getElementById('Edit1').value = ''")
        self.js("return navigator.clipboard.writeText('ab\\ncd')")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        self.assertEqual(self.value("Edit1"), "ab")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("z").key_up(Keys.CONTROL).perform()
        self.assertEqual(self.value("Edit1"), "")
        # A drop of lines, onto the third field emptied.
        box = self.js("document.getElementById('Edit3').value = '';"
                      "const r = document.getElementById('Edit3').getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2]")
        for kind in ("dragEnter", "dragOver", "drop"):
            self.driver.execute_cdp_cmd("Input.dispatchDragEvent", {
                "type": kind, "x": box[0], "y": box[1],
                "data": {"items": [{"mimeType": "text/plain", "data": "cd\nef"}], "dragOperationsMask": 1}})
        self.assertEqual(self.value("Edit3"), "cd")

    def test_one_file_that_forbids_connections(self):
        self.assertLessEqual(os.path.getsize(PAGE), 400 * 1024)
        policy = self.js("return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
        self.assertIn("connect-src 'none'", policy)
        self.assertIn("default-src 'none'", policy)
        self.assertEqual(self.js("return [...document.querySelectorAll('[src], link[href]')].length"), 0)

    def test_no_request_but_the_page(self):
        requests = [json.loads(entry["message"])["message"] for entry in self.driver.get_log("performance")]
        urls = {m["params"]["request"]["url"] for m in requests if m["method"] == "Network.requestWillBeSent"}
        self.assertEqual(urls, {pathlib.Path(PAGE).resolve().as_uri()})

    def test_place_and_size(self):
        form = self.js("const r = document.querySelector('.form').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height]")
        self.assertEqual(form, [192, 114, 495, 323])


class Start(PageCase):
    """The page before its module is ready, held back: the form drawn from
    the page's own markup and styles where the host will place it, typing
    taken, and what needs the host (a click, a paste of lines) carried out
    in order once it is ready."""

    held = True

    def setUp(self):
        pass

    def open_held(self):
        self.driver.get("about:blank")
        self.driver.get(pathlib.Path(PAGE).resolve().as_uri())
        WebDriverWait(self.driver, 30).until(lambda d: d.execute_script("return compiles.length > 0"))
        self.assertIsNone(self.js("return document.documentElement.dataset.ready"))

    def release(self):
        self.js("releaseModule()")
        WebDriverWait(self.driver, 30).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))

    def rectangles(self):
        return self.js("""return [document.querySelector('.form'), ...document.querySelectorAll('.form input, .form button,'
                                  + ' #takeOut, #settings')].map((e) => {
                            const r = e.getBoundingClientRect();
                            return [e.id || e.className, r.left, r.top, r.width, r.height]; })""")

    def test_typing_and_clicks_before_the_module_is_ready(self):
        self.open_held()
        self.assertEqual(self.focused(), "Edit1")
        self.assertEqual(self.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd]"), [0, 5])
        self.keys("Hello")
        self.assertEqual(self.value("Edit1"), "Hello")
        # encrypt by a key, decrypt by a click, a paste of lines into Edit3
        self.keys(Keys.TAB, Keys.TAB, Keys.TAB, Keys.SPACE)
        self.driver.find_element(By.ID, "decrypt").click()
        self.assertEqual([self.value(n) for n in ("Edit2", "Edit3")], ["Edit2", "Edit3"])
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('encrypt')).cursor"), "progress")
        self.js("return navigator.clipboard.writeText('ab\\ncd')")
        self.js("const e = document.getElementById('Edit3'); e.focus(); e.setSelectionRange(0, 5)")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        self.release()
        self.assertEqual([self.value(n) for n in ("Edit1", "Edit2", "Edit3")], ["Hello", HELLO, "ab"])
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('encrypt')).cursor"), "default")
        self.assertEqual(self.focused(), "Edit3")

    def test_a_set_chosen_before_the_module_is_ready_is_taken(self):
        self.addCleanup(self.js, "localStorage.clear()")
        self.open_held()
        self.keys("€")
        self.js("document.getElementById('settings').open = true")
        Select(self.driver.find_element(By.ID, "encoding")).select_by_visible_text("ISO-8859-1")
        self.driver.find_element(By.ID, "encrypt").click()
        self.release()
        self.assertEqual(self.value("Edit1"), "?")
        self.assertEqual(self.summary(), "Settings: ISO-8859-1, no key text set")
        self.assertEqual(self.value("Edit2"), self.js("return textcipher.encrypt('?', {encoding: 'ISO-8859-1'})"))
        self.assertEqual(self.js("return localStorage.getItem('textcipher.encoding')"), "ISO-8859-1")

    def test_drawn_where_the_host_places_it(self):
        # A desktop's window, a phone's column: nothing moves as the module
        # takes the form over.
        for width, layout in ((1024, "designed"), (390, "column")):
            with self.subTest(width=width):
                self.driver.set_window_size(width, 768)
                self.open_held()
                self.assertEqual(self.js("return document.getElementById('window').dataset.layout"), layout)
                before = self.rectangles()
                self.release()
                self.assertEqual(self.js("return document.getElementById('window').dataset.layout"), layout)
                self.assertEqual(self.rectangles(), before)
        self.driver.set_window_size(self.width, 768)


class Api(PageCase):
    def test_only_the_module_that_runs_is_compiled_off_the_main_thread(self):
        simd, scalar = carried_modules(PAGE)
        self.assertEqual(self.js("return compiles"), [["compile", len(simd if self.simd else scalar)]])

    def test_the_module_chosen_is_named(self):
        expected = VECTOR if self.simd else "bitsliced"
        self.assertEqual(self.js("return textcipher.implementation"), expected)
        self.assertRegex(self.js("return document.getElementById('version').textContent"),
                         r"^textcipher \d+\.\d+\.\d+, AES-128 block routines: " + re.escape(expected) + "$")

    def test_against_the_linux_build(self):
        # text, key text, character set
        cases = [("Hello", "731", ""), ("", "731", ""),
                 ("Gr\u00fc\u00dfe \u20ac", "Schl\u00fcssel", ""),
                 ("Gr\u00fc\u00dfe \u20ac", "731", "windows-1252"), ("a?b", "", "windows-1252"),
                 ("x" * 1000, "k", ""), ("\U0001F600", "731", "")]
        cli = linux_cli()
        for text, key_text, encoding in cases:
            with self.subTest(text=text[:20], key_text=key_text, encoding=encoding):
                environment = dict(os.environ, TEXTCIPHER_KEY_TEXT=key_text, TEXTCIPHER_ENCODING=encoding)
                linux = subprocess.run([cli, "encrypt", text], env=environment, check=True,
                                       capture_output=True, text=True).stdout.strip()
                options = {"keyText": key_text, "encoding": encoding or "UTF-8"}
                self.assertEqual(self.js("return textcipher.encrypt(arguments[0], arguments[1])", text, options),
                                 linux)
                self.assertEqual(self.js("return textcipher.decrypt(arguments[0], arguments[1])", linux, options),
                                 text)
        self.assertEqual(self.js("return textcipher.encrypt('Hello')"), HELLO)

    def test_refuses_what_the_set_cannot_carry_as_the_command_line_does(self):
        # command, text, key text, character set: refused by both, or taken alike
        cases = [("encrypt", GREEK, "731", "windows-1252"), ("encrypt", "a" + CJK, "731", "ISO-8859-1"),
                 ("encrypt", "Hello", GREEK, "windows-1252"), ("decrypt", HELLO, CJK, "windows-1253"),
                 ("encrypt", "Hello", CJK, "UTF-8"), ("encrypt", GREEK, GREEK, "windows-1253")]
        cli = linux_cli()
        for command, text, key_text, encoding in cases:
            with self.subTest(command=command, text=text, key_text=key_text, encoding=encoding):
                run = subprocess.run([cli, command, text], capture_output=True, text=True,
                                     env=dict(os.environ, TEXTCIPHER_KEY_TEXT=key_text, TEXTCIPHER_ENCODING=encoding))
                # "textcipher-cli: 1: " before a text's refusal, "textcipher-cli: " before a key text's
                linux = re.sub(r"^textcipher-cli: (1: )?", "", run.stderr.strip()) or run.stdout.strip()
                page = self.js("try { return textcipher[arguments[0]](arguments[1], arguments[2]); }"
                               " catch (e) { return e.message; }",
                               command, text, {"keyText": key_text, "encoding": encoding})
                self.assertEqual(page, linux)
                self.assertEqual(run.returncode != 0, "cannot carry" in page)

    def test_blanks_around_a_ciphertext_text_as_the_command_line(self):
        # a chat's no-break space, a CRLF file's line, a byte-order mark, other spaces of Unicode
        for blanked in ("\u00a0" + HELLO + "\u00a0", HELLO + "\r\n", "\ufeff" + HELLO, "\u3000" + HELLO + "\u2028\t",
                        HELLO[:8] + "\u00a0" + HELLO[8:]):
            with self.subTest(blanked=blanked):
                run = subprocess.run([LINUX_CLI, "decrypt", blanked], capture_output=True, text=True,
                                     env=dict(os.environ, TEXTCIPHER_KEY_TEXT="731", TEXTCIPHER_ENCODING=""))
                linux = re.sub(r"^textcipher-cli: 1: (.*)\.$", r"\1", run.stderr.strip()) or run.stdout.strip()
                page = self.js("try { return textcipher.decrypt(arguments[0]); } catch (e) { return e.message; }",
                               blanked)
                self.assertEqual(page, linux)
        self.assertEqual(self.js("return textcipher.decrypt(arguments[0])", "\u00a0" + HELLO + "\r\n"), "Hello")

    def test_failures_throw_errors_with_the_message(self):
        for ciphertext, message in (("12G4", "'0xG4' is not a valid integer value"),
                                    ("0500000012", "Invalid buffer size for decryption")):
            with self.subTest(ciphertext=ciphertext):
                self.assertEqual(self.js("try { textcipher.decrypt(arguments[0]); return null; }"
                                         " catch (e) { return [e instanceof Error, e.message]; }", ciphertext),
                                 [True, message])


class Share(PageCase):
    """Where the browser offers a share (as Chrome on Android does; here
    FAKE_SHARE stands in for it): Share beside Copy hands over Edit2's text
    and says how the share ended."""

    share = True

    def test_share_hands_over_the_ciphertext_text_and_says_how_it_ended(self):
        self.keys("Hello")
        self.driver.find_element(By.ID, "encrypt").click()
        share = self.driver.find_element(By.ID, "share")
        self.assertTrue(share.is_displayed())
        self.assertFalse(self.js("return document.querySelector('.form').contains(arguments[0])", share))
        # how the share ends, what is said
        cases = [(None, "Ciphertext text shared."), ("AbortError", "Ciphertext text not shared."),
                 ("NotAllowedError", "Ciphertext text not shared: The share ended: NotAllowedError")]
        for ends, note in cases:
            with self.subTest(ends=ends):
                self.js("window.shareEnds = arguments[0]", ends)
                share.click()
                self.said(note)
        self.assertEqual(self.js("return window.shared"), [{"text": HELLO}] * len(cases))
        self.js("document.getElementById('Edit2').value = ''")
        share.click()
        self.said("The ciphertext text is empty.")
        self.assertEqual(len(self.js("return window.shared")), len(cases))


class ApiWithoutSimd(Api):
    """The scalar module, which an engine without SIMD gets: the same
    ciphertext texts."""

    simd = False


if __name__ == "__main__":
    main(sys.argv[:1] + sys.argv[4:])
