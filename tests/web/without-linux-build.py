#!/usr/bin/python3
"""The web suite's comparisons with the Linux build where there is none
(the web preset names build/gcc, which may not be built): each says so in
the Windows preset's words and ends as skipped (77), the page's other cases
run all the same; with TEXTCIPHER_LINUX_BUILD_REQUIRED set each fails
instead, as tools/test wants.
Usage: without-linux-build.py NODE PAGE MODULE_JS PAGE_CHARSETS SCREENSHOT_DIR"""
import os
import subprocess
import sys
import tempfile
import unittest

NODE, PAGE, MODULE, CHARSETS, SCREENSHOTS = sys.argv[1:6]
HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77
MISSING = tempfile.mkdtemp(prefix="no-linux-build-")  # a Linux build folder with nothing built in it


def notice(program):
    return f"no Linux {program} at {MISSING}/{'tests' if program == 'exchange_set' else 'app/cli'}/{program}: " \
           "build the Linux preset (gcc) first"


# What each test runs, the program it misses, and a case that must run
# without it ("" for none).
RUNS = [
    ([sys.executable, os.path.join(HERE, "page-test.py"), PAGE, f"{MISSING}/app/cli/textcipher-cli", SCREENSHOTS,
      "Form.test_first_focus_selects_edit1", "Api.test_against_the_linux_build"],
     "textcipher-cli", "test_first_focus_selects_edit1"),
    ([NODE, os.path.join(HERE, "exchange.js"), MODULE, f"{MISSING}/tests/exchange_set"], "exchange_set", ""),
    ([NODE, os.path.join(HERE, "charsets.js"), MODULE, f"{MISSING}/app/cli/textcipher-cli", CHARSETS],
     "textcipher-cli", ""),
]


class WithoutLinuxBuild(unittest.TestCase):
    def run_without(self, command, required):
        env = {k: v for k, v in os.environ.items() if k != "TEXTCIPHER_LINUX_BUILD_REQUIRED"}
        if required:
            env["TEXTCIPHER_LINUX_BUILD_REQUIRED"] = "1"
        return subprocess.run(command, env=env, capture_output=True, text=True, timeout=240)

    def test_skipped_with_the_notice(self):
        for command, program, runs in RUNS:
            with self.subTest(test=os.path.basename(command[1])):
                run = self.run_without(command, required=False)
                self.assertEqual(run.returncode, SKIPPED, (run.stdout + run.stderr)[-2000:])
                self.assertIn(f"skipped, {notice(program)}\n", run.stdout)
                if runs:
                    self.assertRegex(run.stderr, rf"{runs} .* \.\.\. ok")

    def test_failed_where_required(self):
        for command, program, _ in RUNS:
            with self.subTest(test=os.path.basename(command[1])):
                run = self.run_without(command, required=True)
                self.assertNotIn(run.returncode, (0, SKIPPED))
                self.assertIn(notice(program), run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
