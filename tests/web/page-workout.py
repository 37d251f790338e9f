#!/usr/bin/python3
"""The page in headless Chromium through a few thousand seeded random user
actions: typing, pasting through the real clipboard, Tab and Shift+Tab,
clicks and Enter or Space on the buttons, selecting and deleting, the
failure dialog and its dismissal, the key text and the character set. After
every step the three fields (text and selection), the focus, the dialog
and the settings are compared with a model that never calls the page: its
ciphertext texts come from the cryptography package's AES, its character
sets from Python's codecs.
Usage: page-workout.py PAGE
TEXTCIPHER_WORKOUT_SEED (or TEXTCIPHER_TEST_SEED) replays a run,
TEXTCIPHER_WORKOUT_STEPS sets its length."""
import os
import pathlib
import random
import re
import sys
import tempfile
import time
import unicodedata

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

FIELDS = ("Edit1", "Edit2", "Edit3")
BUTTONS = ("encrypt", "decrypt")
FORM = FIELDS + BUTTONS
SETTINGS = ("keyText", "emptyKeyText", "encoding")
# The page's sets in the order of its list, and Python's names for them;
# "" is UTF-8.
OPTIONS = ([""] + [f"windows-{n}" for n in range(1250, 1259)] + [f"ISO-8859-{n}" for n in (1, 2, 5, 7, 15)]
           + ["KOI8-R", "CP932", "EUC-JP"])
CODECS = {"": "utf-8", "KOI8-R": "koi8_r", "CP932": "cp932", "EUC-JP": "euc_jp"}
CODECS.update({f"windows-{n}": f"cp{n}" for n in range(1250, 1259)})
CODECS.update({f"ISO-8859-{n}": f"iso8859_{n}" for n in (1, 2, 5, 7, 15)})
# Sets whose reading glibc composes with marks, and sets of two-byte
# characters.
MARKS = ("windows-1255", "windows-1258")
WIDE_SETS = ("CP932", "EUC-JP")
# Beyond ASCII, characters that each set has or lacks alike in Python's
# codecs and in glibc's, whose conversions the page's are.
WIDE = "\u00e9\u00fc\u00df\u20ac\u0416\u03a9\u6f22\u5b57\u00a7\u00b0\u0161"
ASCII = "abcXYZ019 .,;!?'\"()$+-x"
TYPED = ASCII + WIDE  # chromedriver types the basic plane only
PASTED = TYPED + "\U0001F600\t"
HEX = "0123456789ABCDEFabcdef"
# What the fields pass over around a ciphertext text.
BLANKS = "\t\n\v\f\r \x85\xa0\u1680" + "".join(map(chr, range(0x2000, 0x200B))) + "\u2028\u2029\u202f\u205f\u3000\ufeff"
HELLO = "05000000FDF95B65B39675502AD10BD19081EFE2"  # the README's ciphertext text of "Hello"
# Characters whose caret steps the model knows: one code point, one step.
PLAIN = set(PASTED) | set("?\ufffd") | {chr(c) for c in range(0x20, 0x7F)}
# Characters every set has or lacks alike in Python's codecs and in glibc's.
AGREED = PLAIN | {chr(c) for c in range(0x20)} | {"\x7f"}
LINE_BREAKS = ("\r\n", "\n", "\r")

STATE = """const f = (id) => { const e = document.getElementById(id); return [e.value, e.selectionStart, e.selectionEnd]; };
const d = document.getElementById('failure');
const a = document.activeElement;
return {fields: [f('Edit1'), f('Edit2'), f('Edit3')],
        focus: a === d.querySelector('button') ? 'OK' : a.tagName === 'SUMMARY' ? 'summary' : (a.id || a.tagName),
        open: d.open, modal: d.matches(':modal'), text: d.querySelector('.dialog-text').textContent,
        settings: document.getElementById('settings').open, encoding: document.getElementById('encoding').value,
        keyText: document.getElementById('keyText').value, empty: document.getElementById('emptyKeyText').checked}"""


def units(text):
    """The length of text in UTF-16 code units, as the page counts."""
    return len(text.encode("utf-16-le")) // 2


def from_units(text, count):
    """The code point index at UTF-16 offset count."""
    n = 0
    for i, c in enumerate(text):
        if n >= count:
            return i
        n += 2 if ord(c) > 0xFFFF else 1
    return len(text)


def encoded(text, charset):
    """The bytes of text in the set: "?" for each character it lacks."""
    codec = CODECS[charset]
    return b"".join(c.encode(codec) if can_carry(c, charset) else b"?" for c in text)


def can_carry(c, charset):
    try:
        c.encode(CODECS[charset])
        return True
    except UnicodeEncodeError:
        return False


def carried(text, charset):
    """What a field holds of text in the set."""
    return "".join(c if can_carry(c, charset) else "?" for c in text)


def ciphertext_text(data, key):
    """The length header, then the zero-filled text in ECB, as hex."""
    encryptor = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    blocks = encryptor.update(data + b"\0" * (-len(data) % 16)) + encryptor.finalize()
    return (len(data).to_bytes(4, "little") + blocks).hex().upper()


class Undetermined(Exception):
    """An outcome the model does not predict (see Model.shown)."""


class Model:
    def __init__(self):
        self.text = {name: name for name in FIELDS}
        # The page's markup gives each field its text with the caret at its
        # start, as a window's edit has it; the first focus selects Edit1's.
        self.selection = {name: (0, 0) for name in FIELDS}
        self.selection["Edit1"] = (0, 5)
        self.focus = "Edit1"
        self.dialog = None  # the failure's text while the dialog is open
        self.return_focus = None
        self.settings = False
        self.charset = ""
        self.key_text = ""
        self.empty_key = False
        self.unforeseen = set()  # fields the model takes from the page at the next check

    def key(self):
        text = b"" if self.empty_key else (self.key_text or "731").encode("ascii")
        return text[:16].ljust(16, b"\0")

    def order(self):
        """Tab order: the form, Copy (Share is not offered here), the
        settings' summary and, while open, its controls; then out of the
        page ("BODY")."""
        return list(FORM) + ["copy", "summary"] + (list(SETTINGS) if self.settings else [])

    def tab(self, back):
        order = self.order()
        if self.focus == "BODY":
            self.enter(order[0])
        elif back:
            self.enter(order[order.index(self.focus) - 1])
        elif self.focus == order[-1]:
            self.focus = "BODY"
        else:
            self.enter(order[order.index(self.focus) + 1])

    def enter(self, control):
        """Focus from the keyboard: a field's whole text selected."""
        self.focus = control
        if control in FIELDS:
            self.selection[control] = (0, len(self.text[control]))

    # Editing the focused field, each key or paste one input event.
    def insert(self, name, piece):
        start, end = self.selection[name]
        text = self.text[name][:start] + piece + self.text[name][end:]
        self.edited(name, text, start + len(piece))

    def edited(self, name, text, caret):
        # page.js: outside UTF-8, the field's whole text carried, the caret
        # kept as far from the end as it was.
        if self.charset:
            held = carried(text, self.charset)
            if held != text:
                end = units(held) - (units(text) - units(text[:caret]))
                # setSelectionRange takes an unsigned offset: one below zero,
                # where the carried text is shorter than what followed the
                # caret, wraps round and so puts the caret at the end.
                text, caret = held, from_units(held, end % 2**32)
        self.text[name] = text
        self.selection[name] = (caret, caret)

    def pasted(self, clipboard):
        """What a field takes of a paste: its first line."""
        return re.split("[\r\n]", clipboard, maxsplit=1)[0]

    def set_charset(self, charset):
        # The switch carries what the fields hold into the new set at once; a
        # field it changes has its caret at the start, as a value set by the
        # host leaves it.
        self.charset = charset
        for name in FIELDS:
            # Where Python's tables and glibc's may part ways (a decrypted
            # "\u00a5" becomes "\\" in CP932 by glibc's), the page's field is
            # taken as it stands at the next check.
            if charset and not set(self.text[name]) <= AGREED:
                self.unforeseen.add(name)
                continue
            held = carried(self.text[name], charset) if charset else self.text[name]
            if held != self.text[name]:
                self.text[name] = held
                self.selection[name] = (0, 0)

    def shown(self, data):
        """What a field shows of decrypted bytes: up to the first zero byte,
        decoded, carried and without line breaks (an <input>'s value)."""
        data = data.split(b"\0", 1)[0]
        codec = CODECS[self.charset]
        try:
            text = data.decode(codec)
        except UnicodeDecodeError:
            # A set with marks holds a character back before a broken byte;
            # the two tables of a set of two-byte characters part ways on
            # broken ones. Broken UTF-8 the page reads as TextDecoder does,
            # which is Python's "replace".
            if self.charset in MARKS + WIDE_SETS:
                raise Undetermined
            text = data.decode(codec, errors="replace")
        if self.charset in WIDE_SETS and not set(text) <= PLAIN:
            raise Undetermined  # Python's and glibc's tables differ here and there
        if self.charset in MARKS and any(unicodedata.combining(c) for c in text):
            raise Undetermined  # glibc composes marks with what they follow
        return carried(text, self.charset).replace("\r", "").replace("\n", "")

    def write(self, name, data):
        # A result equal to what the field reads as leaves it as it was.
        if encoded(self.text[name], self.charset) == data:
            return
        self.text[name] = self.shown(data) if name == "Edit3" else data.decode("ascii")
        self.selection[name] = (0, 0)

    def decrypted(self):
        """The bytes decrypting Edit2 gives, or the failure's message."""
        data = encoded(self.text["Edit2"].strip(BLANKS), self.charset)
        out = bytearray()
        for i in range(0, len(data), 2):
            piece = data[i:i + 2]
            try:
                if any(chr(b) not in HEX for b in piece):
                    raise ValueError
                out.append(int(piece, 16))
            except ValueError:
                if self.charset in WIDE_SETS and any(b > 127 for b in piece):
                    raise Undetermined
                message = b"'0x" + piece + b"' is not a valid integer value."
                return None, message.decode(CODECS[self.charset], errors="replace")
        if len(out) < 4:
            return None, "Stream read error."
        if (len(out) - 4) % 16:
            return None, "Invalid buffer size for decryption."
        decryptor = Cipher(algorithms.AES(self.key()), modes.ECB()).decryptor()
        return decryptor.update(bytes(out[4:])) + decryptor.finalize(), None

    def click(self, button):
        """A button's click: its command, then the focus on it, or on the
        failure's OK. Raises Undetermined, having changed nothing, where the
        model cannot tell what the command gives."""
        if button == "encrypt":
            self.write("Edit2", ciphertext_text(encoded(self.text["Edit1"], self.charset), self.key()).encode())
        else:
            data, failure = self.decrypted()
            if failure is not None:
                self.dialog = failure
                self.return_focus = button
                self.focus = "OK"
                return
            self.write("Edit3", data)
        self.focus = button

    def close_dialog(self):
        self.dialog = None
        self.focus = self.return_focus


class Workout:
    def __init__(self, driver, seed):
        self.driver = driver
        self.random = random.Random(seed)
        self.model = Model()
        self.counts = {}
        self.actions = 0  # key presses and clicks
        self.last = None
        self.elements = {}

    # Real input.
    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()
        self.actions += sum(len(k) for k in keys)

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()
        self.actions += 1

    def element(self, name):
        if name not in self.elements:
            self.elements[name] = self.driver.find_element(
                By.CSS_SELECTOR, "#settings > summary" if name == "summary" else "#failure button" if name == "OK"
                else "#" + name)
        return self.elements[name]

    def click_element(self, name):
        self.click_at(self.element(name))

    def click_at(self, element):
        """A left click in the middle of element, in one round trip
        (WebDriver's own click waits for a navigation that never comes)."""
        ActionChains(self.driver, duration=0).move_to_element(element).click().perform()
        self.actions += 1

    def note(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        self.last = kind

    # Random content.
    def text(self, pool, most):
        return "".join(self.random.choice(pool) for _ in range(self.random.randrange(most + 1)))

    def hex_text(self, length, wide):
        bad = "G x-$z" + (WIDE if wide else "")
        return "".join(self.random.choice(bad) if self.random.randrange(40) == 0 else self.random.choice(HEX)
                       for _ in range(length))

    def content(self, pasted):
        """Something to put into the focused field: text into Edit1 and
        Edit3, hex (a ciphertext text, whole or cut, or made up) into Edit2."""
        model = self.model
        if model.focus != "Edit2":
            return self.text(PASTED if pasted else TYPED, 3000 if pasted and self.random.randrange(8) == 0 else 12)
        kind = self.random.randrange(3)
        if kind == 0:
            source = encoded(self.text(PASTED, 40), model.charset)
            whole = ciphertext_text(source, model.key())
            return whole if self.random.randrange(2) else whole[:self.random.randrange(len(whole) + 1)]
        if kind == 1:
            return self.hex_text(self.random.choice((8, 40, 72, self.random.randrange(90))), pasted)
        return self.text(TYPED, 6)

    def paste(self, clipboard):
        self.driver.execute_script("return navigator.clipboard.writeText(arguments[0])", clipboard)
        assert self.driver.execute_script("return navigator.clipboard.readText()") == clipboard, "clipboard"
        self.chord(Keys.CONTROL, "v")
        self.model.insert(self.model.focus, self.model.pasted(clipboard))

    # One random step of a user.
    def step(self):
        model = self.model
        if model.dialog is not None:
            self.dialog_step(self.random.randrange(100))
            return
        # How often each kind of step comes, by where the focus is.
        in_field = model.focus in FIELDS
        weights = {"field": 50 if in_field else 0, "tab": 12 if in_field else 20, "click a field": 8 if in_field else 25,
                   "button": 20 if in_field else 35, "settings": 3, "charset": 25 if model.focus == "encoding" else 3,
                   "key text": 2}
        kind = self.random.choices(list(weights), list(weights.values()))[0]
        r = self.random.randrange(45)
        if kind == "field":
            self.field_step(r)
        elif kind == "charset":
            self.charset_step()
        elif kind == "key text":
            self.key_text_step()
        elif kind == "tab":
            # Shift+Tab leaves the page from its first control to where the
            # browser takes it, which is not the page's to say.
            back = model.focus not in ("BODY", "Edit1") and self.random.randrange(3) == 0
            self.note("Shift+Tab" if back else "Tab")
            if back:
                self.chord(Keys.SHIFT, Keys.TAB)
            else:
                self.keys(Keys.TAB)
            model.tab(back)
        elif kind == "click a field":
            name = self.random.choice(FIELDS)
            self.note("click a field")
            self.click_element(name)
            model.focus = name
            # Where a click leaves the caret is the browser's; a key puts it
            # where the model knows.
            ending = self.random.choice((Keys.END, Keys.HOME, "a"))
            if ending == "a":
                self.chord(Keys.CONTROL, "a")
                model.selection[name] = (0, len(model.text[name]))
            else:
                self.keys(ending)
                at = len(model.text[name]) if ending == Keys.END else 0
                model.selection[name] = (at, at)
        elif kind == "button":
            button = self.random.choice(BUTTONS)
            focused = model.focus == button
            # The model's click first: it tells whether the page's may be asked for.
            try:
                model.click(button)
            except Undetermined:
                self.note("decrypt held back")
                return
            if focused and self.random.randrange(2):
                key = self.random.choice((Keys.ENTER, Keys.SPACE))
                self.note("Enter on a button" if key == Keys.ENTER else "Space on a button")
                self.keys(key)
            else:
                self.note("click a button")
                self.click_element(button)
            if model.dialog is not None:
                self.note("failure")
        else:
            self.note("settings shown or hidden")
            if model.focus == "summary" and self.random.randrange(2):
                self.keys(self.random.choice((Keys.ENTER, Keys.SPACE)))
            else:
                self.click_element("summary")
            model.focus = "summary"
            model.settings = not model.settings

    def field_step(self, r):
        model = self.model
        name = model.focus
        start, end = model.selection[name]
        plain = set(model.text[name]) <= PLAIN
        if r < 12:
            self.note("typing")
            piece = self.content(False)
            if piece:
                self.keys(piece)
            for c in piece:
                model.insert(name, c)
        elif r < 22:
            self.note("paste")
            clipboard = self.content(True)
            if self.random.randrange(5) == 0:
                # Lines: the field holds one.
                clipboard += self.random.choice(LINE_BREAKS) + self.content(True)
            if model.pasted(clipboard):
                self.paste(clipboard)
        elif r < 26:
            self.note("select all")
            self.chord(Keys.CONTROL, "a")
            model.selection[name] = (0, len(model.text[name]))
        elif r < 30 and start == end:
            self.note("select to an end")
            home = self.random.randrange(2)
            self.chord(Keys.SHIFT, Keys.HOME if home else Keys.END)
            model.selection[name] = (0, start) if home else (start, len(model.text[name]))
        elif r < 40 and plain:
            key = self.random.choice((Keys.LEFT, Keys.RIGHT, Keys.BACKSPACE, Keys.DELETE))
            self.note("caret keys")
            self.keys(key)
            text = model.text[name]
            if key in (Keys.LEFT, Keys.RIGHT):
                if start != end:
                    at = start if key == Keys.LEFT else end
                else:
                    at = max(start - 1, 0) if key == Keys.LEFT else min(start + 1, len(text))
                model.selection[name] = (at, at)
            elif start != end:
                model.edited(name, text[:start] + text[end:], start)
            elif key == Keys.BACKSPACE and start > 0:
                model.edited(name, text[:start - 1] + text[start:], start - 1)
            elif key == Keys.DELETE and start < len(text):
                model.edited(name, text[:start] + text[start + 1:], start)
        else:
            self.note("Enter or Escape in a field")
            self.keys(self.random.choice((Keys.ENTER, Keys.ESCAPE)))

    def dialog_step(self, r):
        model = self.model
        if r < 15:
            # The page is inert behind the dialog.
            self.note("click behind the dialog")
            self.click_element(self.random.choice(FORM))
        elif r < 25:
            self.note("typing into the dialog")
            self.keys(self.text(ASCII.replace(" ", ""), 4))
        else:
            how = self.random.choice(("Enter", "Space", "Escape", "OK"))
            self.note(f"dialog closed by {how}")
            if how == "OK":
                self.click_element("OK")
            else:
                self.keys({"Enter": Keys.ENTER, "Space": Keys.SPACE, "Escape": Keys.ESCAPE}[how])
            model.close_dialog()

    def charset_step(self):
        model = self.model
        if model.focus == "encoding":
            # The list closed, as the keys step through it.
            key = self.random.choice((Keys.DOWN, Keys.UP, Keys.HOME, Keys.END))
            self.note("character set by a key")
            self.keys(key)
            at = OPTIONS.index(model.charset)
            at = {Keys.DOWN: min(at + 1, len(OPTIONS) - 1), Keys.UP: max(at - 1, 0), Keys.HOME: 0,
                  Keys.END: len(OPTIONS) - 1}[key]
        else:
            if not model.settings:
                self.click_element("summary")
                model.settings = True
            at = self.random.choice([i for i in range(len(OPTIONS)) if OPTIONS[i] != model.charset])
            self.note("character set from the list")
            Select(self.element("encoding")).select_by_visible_text(OPTIONS[at] or "UTF-8")
            self.actions += 1
            model.focus = "encoding"
        if OPTIONS[at] != model.charset:
            model.set_charset(OPTIONS[at])

    def key_text_step(self):
        model = self.model
        if not model.settings:
            self.click_element("summary")
            model.settings = True
        if self.random.randrange(3) == 0:
            self.note("the empty key text")
            self.click_element("emptyKeyText")
            model.focus = "emptyKeyText"
            model.empty_key = not model.empty_key
            return
        self.note("key text")
        text = self.text(ASCII, 20)
        self.click_element("keyText")
        self.chord(Keys.CONTROL, "a")
        if text:
            self.keys(text)
            model.empty_key = False
        else:
            self.keys(Keys.BACKSPACE)
        model.focus = "keyText"
        model.key_text = text

    def check(self):
        """Compares the page with the model; raises with what differs."""
        model = self.model
        seen = self.driver.execute_script(STATE)
        for name in model.unforeseen:
            text, start, end = seen["fields"][FIELDS.index(name)]
            model.text[name] = text
            model.selection[name] = (from_units(text, start), from_units(text, end))
            self.note("a field's set change not foreseen")
        model.unforeseen.clear()
        expected = {
            "fields": [[model.text[n], units(model.text[n][:model.selection[n][0]]),
                        units(model.text[n][:model.selection[n][1]])] for n in FIELDS],
            "focus": model.focus, "open": model.dialog is not None, "modal": model.dialog is not None,
            "text": model.dialog if model.dialog is not None else seen["text"],
            "settings": model.settings, "encoding": model.charset, "keyText": model.key_text,
            "empty": model.empty_key,
        }
        differences = []
        for key, value in expected.items():
            if key == "fields":
                for name, page, mine in zip(FIELDS, seen[key], value):
                    if page != mine:
                        differences.append(f"{name}: page {describe(page)}, model {describe(mine)}")
            elif seen[key] != value:
                differences.append(f"{key}: page {seen[key]!r}, model {value!r}")
        if differences:
            raise AssertionError("; ".join(differences))


def describe(field):
    """A field's text (around its first difference, where long) and selection."""
    text, start, end = field
    shown = repr(text) if len(text) < 80 else f"{len(text)} units {text[:30]!r}...{text[-30:]!r}"
    return f"{shown} selected {start}-{end}"


def start_chromium(profile):
    options = webdriver.ChromeOptions()
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                 "--window-size=1024,768"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    options.binary_location = "/usr/bin/chromium"
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def main():
    page = sys.argv[1]
    seed_text = os.environ.get("TEXTCIPHER_WORKOUT_SEED") or os.environ.get("TEXTCIPHER_TEST_SEED")
    seed = int(seed_text, 0) if seed_text else time.time_ns() % 2**32
    steps = int(os.environ.get("TEXTCIPHER_WORKOUT_STEPS", "1000"))
    print(f"seed {seed}, {steps} steps (TEXTCIPHER_WORKOUT_SEED, TEXTCIPHER_WORKOUT_STEPS)", flush=True)
    # The model's own AES against a known answer first.
    assert ciphertext_text(b"Hello", b"731".ljust(16, b"\0")) == HELLO, "the model's AES"
    begun = time.monotonic()
    with tempfile.TemporaryDirectory() as profile:
        driver = start_chromium(profile)
        try:
            driver.get(pathlib.Path(page).resolve().as_uri())
            WebDriverWait(driver, 30).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
            driver.execute_cdp_cmd("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            workout = Workout(driver, seed)
            step = -1
            try:
                workout.check()
                for step in range(steps):
                    workout.step()
                    workout.check()
            except Exception as error:
                print(f"FAILED at step {step} ({workout.last}) of seed {seed}: {error}\n"
                      f"replay: TEXTCIPHER_WORKOUT_SEED={seed}", flush=True)
                raise
        finally:
            driver.quit()
    counts = workout.counts
    print(f"{workout.actions} key presses and clicks in {steps} steps, {time.monotonic() - begun:.1f} s", flush=True)
    for kind in sorted(counts):
        print(f"  {counts[kind]:5} {kind}")
    # A run that never failed, never decrypted or never pasted showed little.
    counts["a change of character set"] = counts.get("character set by a key", 0) + counts.get(
        "character set from the list", 0)
    for kind in ("failure", "paste", "a change of character set", "click a button"):
        if counts.get(kind, 0) == 0:
            raise SystemExit(f"no {kind} in the run of seed {seed}")


if __name__ == "__main__":
    main()
