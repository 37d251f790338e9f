#!/usr/bin/python3
"""The page's two layouts in headless Chromium: at a desktop's width with a
mouse the designed window at its designed bounds; with a phone's metrics
(390 x 844 and 360 x 640, 3 device pixels per CSS pixel, touch), on a narrow
viewport with a mouse and on a wide one with a finger, the column: every
control inside the viewport at its width less the margins, 44 CSS pixels
tall or more, text of 16 pixels or more, nothing to scroll sideways, the
controls in the order Edit1, encrypt, Edit2, decrypt, Edit3; and there the
desktop tests' keyboard and failure walk, by keys and by taps.
Usage: layout-test.py PAGE LINUX_CLI SCREENSHOT_DIR [TEST ...]"""
import importlib.util
import os
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

# The desktop tests, whose page, Chromium and walk these share.
_spec = importlib.util.spec_from_file_location("page_test", os.path.join(os.path.dirname(__file__), "page-test.py"))
page_test = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(page_test)

HELLO = page_test.HELLO
# TForm1's description (app/window/src/TForm1.cpp): the window's outer
# bounds on the screen and each control's in its client area.
FORM_BOUNDS = (192, 114, 495, 323)
CONTROL_BOUNDS = {"Edit1": (72, 24, 121, 21), "Edit2": (72, 64, 121, 21), "Edit3": (72, 104, 121, 21),
                  "encrypt": (216, 40, 75, 25), "decrypt": (216, 88, 75, 25)}
DESIGNED_FONT = ["11px", '"MS Sans Serif", sans-serif']
# The page draws the designed frame (8 x 27 pixels, DesignedClientRect) as a
# border of 4 on each side and a caption bar of 19.
BORDER, CAPTION = 4, 19
TAB_ORDER = ["Edit1", "Edit2", "Edit3", "encrypt", "decrypt"]
# The column from top to bottom: each button below the field it reads.
ON_SCREEN = ["Edit1", "encrypt", "Edit2", "decrypt", "Edit3"]
GROUPS = [["Edit1", "encrypt"], ["Edit2", "decrypt"], ["Edit3"]]
MARGIN = 12  # on each side of the column (page.css, --margin)
TARGET, TEXT, GAP = 44, 16, 8  # the least height of a target, size of text, room between targets
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True, "touch": True}
SMALL_PHONE = {"width": 360, "height": 640, "deviceScaleFactor": 3, "mobile": True, "touch": True}
NARROW_WITH_A_MOUSE = {"width": 480, "height": 800, "deviceScaleFactor": 1, "mobile": False, "touch": False}
TABLET = {"width": 1280, "height": 800, "deviceScaleFactor": 2, "mobile": True, "touch": True}
DESKTOP = {"width": 1280, "height": 900, "deviceScaleFactor": 1, "mobile": False, "touch": False}

RECT = "const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.width, r.height];"
# Each element with text of its own that is shown, and its computed size.
TEXT_SIZES = """return [...document.querySelectorAll('body *')].filter((e) =>
      [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== '')
      && e.getClientRects().length > 0 && !e.closest('noscript, script, style, option'))
    .map((e) => [e.id || e.className || e.tagName, parseFloat(getComputedStyle(e).fontSize)]);"""


def emulate(driver, metrics, touch_before=False):
    """The viewport, density, and whether the main pointer is a finger. The
    Chromium has a mouse (MOUSE) until touch is emulated; emulation turned
    off leaves it with no pointer (pointer: none), which is not coarse
    either."""
    override = {key: metrics[key] for key in ("width", "height", "deviceScaleFactor", "mobile")}
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", override)
    if metrics["touch"] or touch_before:
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                               {"enabled": metrics["touch"], "maxTouchPoints": 5 if metrics["touch"] else 1})


# A fine main pointer that hovers, as a desktop's mouse (headless Chromium
# has none).
MOUSE = "--blink-settings=primaryPointerType=4,availablePointerTypes=4,primaryHoverType=2,availableHoverTypes=2"


class LayoutCase(page_test.PageCase):
    metrics = DESKTOP
    chromium_flags = (MOUSE,)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        emulate(cls.driver, cls.metrics)

    def tearDown(self):
        os.makedirs(page_test.SCREENSHOTS, exist_ok=True)
        self.driver.save_screenshot(os.path.join(page_test.SCREENSHOTS, f"{type(self).__name__}.{self._testMethodName}.png"))

    def rect(self, element):
        if isinstance(element, str):
            element = self.driver.find_element(By.CSS_SELECTOR, element)
        return self.js(RECT, element)

    def control(self, name):
        return self.rect("#" + name)

    def font(self, selector):
        return self.js("const s = getComputedStyle(document.querySelector(arguments[0]));"
                       "return [s.fontSize, s.fontFamily]", selector)

    def viewport(self):
        return self.js("const e = document.documentElement; return [e.clientWidth, e.clientHeight]")

    def no_sideways_scroll(self):
        widths = self.js("const e = document.documentElement; return [e.scrollWidth, e.clientWidth]")
        self.assertLessEqual(widths[0], widths[1], "scrolls sideways")

    def tap(self, selector, across=0.5):
        """A finger's tap (touch start and end, the browser makes the click)
        on the element, across its width from its left edge."""
        element = self.driver.find_element(By.CSS_SELECTOR, selector)
        self.js("arguments[0].scrollIntoView({block: 'nearest'})", element)
        left, top, width, height = self.rect(element)
        point = {"x": left + width * across, "y": top + height / 2}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


class Designed(LayoutCase):
    """At 1280 x 900 with a mouse, the designed window as the page drew it
    before the column (measured then: form 192, 114, 495 x 323; client
    196, 137, 487 x 296; Edit1 268, 161, 121 x 21; encrypt 412, 177, 75 x 25;
    the settings at 192, 443, 495 wide; the dialog's OK 75 x 23)."""

    def expected_control(self, name):
        left, top, width, height = CONTROL_BOUNDS[name]
        return [FORM_BOUNDS[0] + BORDER + left, FORM_BOUNDS[1] + BORDER + CAPTION + top, width, height]

    def assert_designed(self):
        self.assertEqual(self.rect(".form"), list(FORM_BOUNDS))
        inner = [FORM_BOUNDS[0] + BORDER, FORM_BOUNDS[1] + BORDER, FORM_BOUNDS[2] - 2 * BORDER]
        self.assertEqual(self.rect(".caption"), inner + [CAPTION])
        self.assertEqual(self.rect(".client"),
                         [inner[0], inner[1] + CAPTION, inner[2], FORM_BOUNDS[3] - 2 * BORDER - CAPTION])
        for name in TAB_ORDER:
            with self.subTest(control=name):
                self.assertEqual(self.control(name), self.expected_control(name))
                self.assertEqual(self.font("#" + name), DESIGNED_FONT)
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('window')).transform"), "none")
        # Beside the form, each 6 pixels below what is above it.
        take_out = self.rect("#takeOut")
        self.assertEqual(take_out[:3], [FORM_BOUNDS[0], FORM_BOUNDS[1] + FORM_BOUNDS[3] + 6, 495])
        self.assertEqual(self.rect("#settings")[:3], [FORM_BOUNDS[0], take_out[1] + take_out[3] + 6, 495])

    def test_the_designed_bounds(self):
        self.assertEqual(self.viewport(), [1280, 900])
        self.assertTrue(self.js("return matchMedia('(pointer: fine)').matches"))
        self.assert_designed()

    def test_the_dialog_as_designed(self):
        self.keys(Keys.TAB, "12G4", Keys.TAB, Keys.TAB, Keys.TAB, Keys.ENTER)
        self.assertTrue(self.dialog()["open"])
        self.assertEqual(self.rect("#failure button")[2:], [75, 23])
        self.assertEqual(self.font("#failure .dialog-text"), DESIGNED_FONT)

    def test_back_to_the_designed_window_from_the_column(self):
        # The window made narrow, then a finger for the mouse (the main
        # pointer changes on a tablet with a keyboard detached), each
        # undone: the layout follows without a reload.
        self.addCleanup(emulate, self.driver, self.metrics, touch_before=True)
        for metrics in (NARROW_WITH_A_MOUSE, dict(self.metrics, touch=True)):
            with self.subTest(metrics=metrics):
                emulate(self.driver, metrics)
                column = metrics["width"] - 2 * MARGIN
                WebDriverWait(self.driver, 5).until(lambda d: self.control("Edit1")[2] == column)
                emulate(self.driver, self.metrics, touch_before=metrics["touch"])
                WebDriverWait(self.driver, 5).until(lambda d: self.control("Edit1")[2] != column)
                self.assert_designed()


class ColumnChecks:
    """The column's geometry and sizes, and the walk by taps; mixed into a
    LayoutCase with the metrics of each class below."""

    def test_every_control_in_the_viewport_at_its_width(self):
        width, height = self.viewport()
        self.assertEqual(width, self.metrics["width"])
        for name in TAB_ORDER:
            with self.subTest(control=name):
                left, top, w, h = self.control(name)
                self.assertGreaterEqual(top, 0)
                self.assertLessEqual(top + h, height)
                self.assertAlmostEqual(left, MARGIN, delta=0.5)
                self.assertAlmostEqual(w, width - 2 * MARGIN, delta=0.5)
                self.assertGreaterEqual(h, TARGET)
                self.assertGreaterEqual(float(self.font("#" + name)[0][:-2]), TEXT)
        self.no_sideways_scroll()

    def test_the_order_on_screen_each_button_below_its_field(self):
        tops = {name: self.control(name) for name in TAB_ORDER}
        self.assertEqual(sorted(TAB_ORDER, key=lambda name: tops[name][1]), ON_SCREEN)
        gaps = [tops[b][1] - (tops[a][1] + tops[a][3]) for a, b in zip(ON_SCREEN, ON_SCREEN[1:])]
        for gap in gaps:
            self.assertGreaterEqual(gap, GAP)
        # Closer to its field than to the next field: a group.
        within, between = gaps[0::2], gaps[1::2]
        self.assertGreater(min(between), max(within))
        # The tab order stays the designed one.
        self.assertEqual(self.js("return [...document.querySelectorAll('.form input, .form button')].map((e) => e.id)"),
                         TAB_ORDER)

    def test_the_caption_is_the_heading(self):
        caption = self.rect(".caption")
        self.assertEqual(self.js("return document.querySelector('.caption').textContent"), "Form1")
        self.assertEqual(caption[:3], [0, 0, self.viewport()[0]])
        self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, ".caption").is_displayed())
        self.assertLessEqual(caption[1] + caption[3], min(self.control(name)[1] for name in TAB_ORDER))

    def test_every_text_at_least_16_pixels(self):
        self.js("document.getElementById('settings').open = true")
        small = [(element, size) for element, size in self.js(TEXT_SIZES) if size < TEXT]
        self.assertEqual(small, [])
        self.keys(Keys.TAB, "12G4", Keys.TAB, Keys.TAB, Keys.TAB, Keys.ENTER)
        self.assertTrue(self.dialog()["open"])
        small = [(element, size) for element, size in self.js(TEXT_SIZES) if size < TEXT]
        self.assertEqual(small, [])

    def test_the_settings_reached_and_used_by_taps(self):
        self.tap("#settings summary")
        self.assertTrue(self.js("return document.getElementById('settings').open"))
        width = self.viewport()[0]
        # The targets: the summary, the key text, the checkbox's label, the set.
        targets = ["#settings summary", "#keyText", "label:has(#emptyKeyText)", "#encoding"]
        rects = []
        for target in targets:
            with self.subTest(target=target):
                left, top, w, h = self.rect(target)
                self.assertGreaterEqual(left, MARGIN - 0.5)
                self.assertLessEqual(left + w, width - MARGIN + 0.5)
                self.assertGreaterEqual(h, TARGET)
                rects.append((top, top + h))
        for (_, above), (below, _) in zip(rects, rects[1:]):
            self.assertGreaterEqual(below - above, GAP)
        self.no_sideways_scroll()
        # A key text typed, the checkbox tapped, a set chosen: all taken.
        self.addCleanup(self.js, "localStorage.clear()")
        self.tap("#keyText")
        self.assertEqual(self.focused(), "keyText")
        self.keys("Schl\u00fcssel")
        self.tap("label:has(#emptyKeyText)")
        self.assertTrue(self.driver.find_element(By.ID, "emptyKeyText").is_selected())
        self.assertEqual(self.summary(), "Settings: UTF-8, the empty key text")
        self.tap("label:has(#emptyKeyText)")
        self.tap("#encoding")
        Select(self.driver.find_element(By.ID, "encoding")).select_by_visible_text("windows-1252")
        self.assertEqual(self.summary(), "Settings: windows-1252, a key text set")
        self.no_sideways_scroll()
        self.tap("#encrypt")
        self.assertEqual(self.value("Edit2"), self.js(
            "return textcipher.encrypt('Edit1', {keyText: 'Schl\u00fcssel', encoding: 'windows-1252'})"))

    def test_copy_by_a_tap_below_the_form(self):
        self.tap("#encrypt")
        ciphertext = self.value("Edit2")
        self.assertEqual(ciphertext, self.js("return textcipher.encrypt('Edit1')"))
        width = self.viewport()[0]
        left, top, w, h = self.rect("#copy")
        self.assertGreaterEqual(left, MARGIN - 0.5)
        self.assertLessEqual(left + w, width - MARGIN + 0.5)
        self.assertGreaterEqual(h, TARGET)
        self.assertGreaterEqual(top, max(sum(self.control(name)[1::2]) for name in TAB_ORDER) + GAP)
        self.assertGreaterEqual(self.rect("#settings summary")[1], top + h + GAP)
        self.tap("#copy")
        self.said("Ciphertext text copied.")
        self.assertEqual(self.paste_into_edit1(), ciphertext)
        self.no_sideways_scroll()

    def test_encrypt_and_decrypt_by_taps(self):
        # A tap into a field leaves its caret, as a click does (the first
        # focus selected Edit1's text).
        for name in ("Edit2", "Edit1"):
            self.tap("#" + name, across=0.9)
            self.assertEqual(self.focused(), name)
            start, end = self.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd]")
            self.assertEqual(start, end)
        self.keys(Keys.END, Keys.BACK_SPACE * 5, "Hello")
        self.tap("#encrypt")
        self.assertEqual(self.focused(), "encrypt")
        self.assertEqual(self.value("Edit2"), HELLO)
        self.tap("#decrypt")
        self.assertEqual(self.focused(), "decrypt")
        self.assertEqual(self.value("Edit3"), "Hello")

    def test_failure_dialog_by_taps(self):
        self.tap("#Edit2")
        self.keys(Keys.END, Keys.BACK_SPACE * 5, "12G4")
        self.tap("#decrypt")
        self.assertEqual(self.dialog(), {"open": True, "modal": True, "role": "alertdialog", "caption": "textcipher",
                                         "text": "'0xG4' is not a valid integer value.", "focused": True})
        width, height = self.viewport()
        left, top, w, h = self.rect("#failure")
        self.assertGreaterEqual(left, 0)
        self.assertGreaterEqual(top, 0)
        self.assertLessEqual(left + w, width)
        self.assertLessEqual(top + h, height)
        ok = self.rect("#failure button")
        self.assertGreaterEqual(ok[3], TARGET)
        self.assertGreaterEqual(ok[2], TARGET)
        self.no_sideways_scroll()
        # A tap beside the button or on the form behind leaves the focus on it.
        self.tap("#failure .dialog-text", across=0.9)
        self.assertTrue(self.dialog()["focused"])
        self.tap("#Edit1")
        self.assertTrue(self.dialog()["focused"])
        self.tap("#failure button")
        self.assertFalse(self.dialog()["open"])
        self.assertEqual(self.focused(), "decrypt")
        self.assertEqual(self.value("Edit3"), "Edit3")


class Phone(ColumnChecks, LayoutCase):
    metrics = PHONE


class SmallPhone(ColumnChecks, LayoutCase):
    metrics = SMALL_PHONE


class NarrowWithAMouse(ColumnChecks, LayoutCase):
    """The column for the viewport's width alone."""

    metrics = NARROW_WITH_A_MOUSE


class Tablet(ColumnChecks, LayoutCase):
    """The column for the finger alone, on a viewport wider than the form."""

    metrics = TABLET


# The desktop's whole walk by keys (first focus, tab order, encrypt,
# decrypt, the dialog and the focus back, the settings) on each phone.
class PhoneWalk(LayoutCase, page_test.Form):
    metrics = PHONE
    test_place_and_size = None  # the designed place; the column's is ColumnChecks'


class SmallPhoneWalk(LayoutCase, page_test.Form):
    metrics = SMALL_PHONE
    test_place_and_size = None


if __name__ == "__main__":
    page_test.main(sys.argv[:1] + sys.argv[4:])
