#!/usr/bin/python3
"""The start-up of the page and of the native window, for bench/compare,
interleaved: per repetition, in a fresh headless Chromium, the time from
navigation to the first answer (the page's "textcipher-ready" mark, from the
navigation's start: the module ready, and a click made before it answered)
and to the form drawn (the first contentful paint); and the time from
spawning the window's program (textcipher_window_start, offscreen) to its
end after the first paint, unless WINDOW_START is "-". Prints them as
Google Benchmark's JSON does, in milliseconds.
Usage: page-start.py PAGE WINDOW_START REPETITIONS"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

page, window_start, repetitions = sys.argv[1], sys.argv[2], int(sys.argv[3])


def page_start():
    with tempfile.TemporaryDirectory() as profile:
        options = webdriver.ChromeOptions()
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     f"--user-data-dir={profile}"):
            options.add_argument(flag)
        options.binary_location = "/usr/bin/chromium"
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.get(pathlib.Path(page).resolve().as_uri())
            # The paint's entry may come after the mark, where the module was
            # ready before the first frame.
            WebDriverWait(driver, 60).until(lambda d: d.execute_script(
                "return performance.getEntriesByName('textcipher-ready').length"
                " && performance.getEntriesByName('first-contentful-paint').length"))
            return driver.execute_script("return [performance.getEntriesByName('textcipher-ready')[0].startTime,"
                                         " performance.getEntriesByName('first-contentful-paint')[0].startTime]")
        finally:
            driver.quit()


def window_start_time():
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    start = time.perf_counter()
    subprocess.run([window_start], env=environment, check=True, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000


def run(name, milliseconds):
    return {"run_name": name, "run_type": "iteration", "iterations": 1, "real_time": milliseconds, "time_unit": "ms"}


runs = []
for _ in range(repetitions):
    ready, drawn = page_start()
    runs += [run("BM_Page_Start", ready), run("BM_Page_Drawn", drawn)]
    if window_start != "-":
        runs.append(run("BM_Window_Start", window_start_time()))
print(json.dumps({"context": {}, "benchmarks": runs}))
