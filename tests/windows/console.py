#!/usr/bin/env python3
"""textcipher-cli.exe at a console: Wine gives a program one on a
pseudo-terminal, whose keys this script types as a user would.

  console.py --wine-run W --prefix P EXE console   the key text asked at the
      console and texts typed and shown there as UTF-16
  console.py --wine-run W --prefix P EXE piped     --ask-key with standard
      input from a pipe, which must still ask at the console

Ends with 77, the tests' SKIP_RETURN_CODE, saying why, where Wine gives no
console to ask at.
"""

import argparse
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
KEY = "secret"
# What a console shows, without the cursor movements and colours of Wine's
# console, which draws a space as a move to the right.
ESCAPES = re.compile(rb"\x1b\[[?0-9;]*[A-Za-z]")
RIGHT = re.compile(rb"\x1b\[([0-9]*)C")


def screen_text(shown):
    spaced = RIGHT.sub(lambda move: b" " * int(move.group(1) or 1), shown)
    return ESCAPES.sub(b"", spaced)


def environment(**extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith("TEXTCIPHER_")}
    env["LC_ALL"] = "C.UTF-8"
    return env | extra


def at_console(options, script, steps, wait=30):
    """Runs script (bash; "$@" is the program under Wine) on a new
    pseudo-terminal and types each step's keys once the screen shows its
    prompt. The terminal's suspend key is undefined, so that Ctrl+Z reaches
    the console as it does on Windows. Returns the exit status (None when
    the program had to be killed), what the screen showed and the steps
    whose prompt never came."""
    command = ["bash", "-c", "stty susp undef; " + script, "console",
               options.wine_run, options.prefix, options.exe]
    pid, terminal = pty.fork()
    if pid == 0:
        os.execvpe(command[0], command, environment())
    shown = b""
    seen = 0
    steps = list(steps)
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline:
        if steps:
            plain = screen_text(shown)
            at = plain.find(steps[0][0].encode(), seen)
            if at >= 0:
                seen = at + len(steps[0][0])
                # As a user types, after reading the prompt: Wine's console
                # puts the terminal out of echo only a moment after it shows.
                time.sleep(0.3)
                os.write(terminal, steps.pop(0)[1].encode())
                continue
        ready, _, _ = select.select([terminal], [], [], 0.2)
        if not ready:
            continue
        try:
            data = os.read(terminal, 4096)
        except OSError:
            break  # EIO once the program has ended
        if not data:
            break
        shown += data
    status = None
    for _ in range(100):
        done, code = os.waitpid(pid, os.WNOHANG)
        if done:
            status = os.waitstatus_to_exitcode(code)
            break
        time.sleep(0.1)
    else:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    os.close(terminal)
    return status, screen_text(shown).decode("utf-8", "replace"), [prompt for prompt, _ in steps]


def ciphertext(options, text, **settings):
    """The ciphertext text the program makes of an argument with the key
    text from the environment: what the console's answers must give."""
    result = subprocess.run([options.wine_run, options.prefix, options.exe, "encrypt", text],
                            env=environment(TEXTCIPHER_KEY_TEXT=KEY) | settings, capture_output=True, timeout=60)
    if result.returncode != 0 or not result.stdout:
        sys.exit(f"no ciphertext text of {text[:20]!r}...: {result!r}")
    return result.stdout.decode().strip()


def check(name, got, status, shown=(), not_shown=()):
    code, screen, missed = got
    problems = []
    if missed:
        problems.append(f"never showed {missed!r}")
    if code != status:
        problems.append(f"exit {code}, not {status}")
    problems += [f"did not show {s!r}" for s in shown if s not in screen]
    problems += [f"showed {s!r}" for s in not_shown if s in screen]
    if problems:
        print(f"FAIL {name}: {'; '.join(problems)}\n  screen: {screen[:1000]!r}")
        return 1
    print(f"ok   {name}")
    return 0


def console_cases(options):
    run = 'exec "$1" "$2" "$3"'
    t = ciphertext(options, "t")
    cafe = ciphertext(options, "caf\u00e9")
    # Wine's console draws a character beyond U+FFFF as two U+FFFD, even
    # when one call gives it both halves, so there is none here.
    mixed = "\u039a\u03b1\u03bb\u03b7 caf\u00e9 \u6f22\u5b57"
    ended = "textcipher-cli: no key text: the input ended at the question"
    failures = 0
    failures += check("encrypt asks twice, and shows neither answer",
                      at_console(options, run + " --ask-key encrypt t",
                                 [("Key text:", KEY + "\r"), ("Key text again:", KEY + "\r")]),
                      0, [t], [KEY])
    failures += check("answers that differ",
                      at_console(options, run + " --ask-key encrypt t",
                                 [("Key text:", KEY + "\r"), ("Key text again:", "other\r")]),
                      2, ["textcipher-cli: the key texts typed differ"], [t, KEY])
    failures += check("decrypt asks once",
                      at_console(options, run + " --ask-key decrypt " + t, [("Key text:", KEY + "\r")]),
                      0, ["\nt\r"], ["Key text again:", KEY])
    failures += check("Ctrl+Z at the question",
                      at_console(options, run + " --ask-key decrypt 00000000", [("Key text:", "\x1a")]),
                      2, [ended])
    failures += check("Ctrl+Z at the second question",
                      at_console(options, run + " --ask-key encrypt t",
                                 [("Key text:", KEY + "\r"), ("Key text again:", "\x1a")]),
                      2, [ended], [t])
    # Typed at the console: read as UTF-16, so "é" is the character typed
    # whatever the console's code page, then taken into the ANSI code page as
    # an argument is; Ctrl+Z at the start of a line ends the input.
    failures += check("texts typed at the console",
                      at_console(options, run + " --ask-key encrypt",
                                 [("Key text:", KEY + "\r"), ("Key text again:", KEY + "\r"),
                                  ("\n", "caf\u00e9\r"), (cafe, "\x1a\r")]),
                      0, [cafe])
    # Shown at the console as the characters they are, without chcp 65001.
    failures += check("a decrypted text shown at the console",
                      at_console(options, "TEXTCIPHER_KEY_TEXT=secret " + run + " decrypt " + cafe, []),
                      0, ["caf\u00e9\r"])
    failures += check("characters beyond the code page, in UTF-8 throughout",
                      at_console(options, "TEXTCIPHER_ENCODING=UTF-8 TEXTCIPHER_KEY_TEXT=secret " + run + " decrypt "
                                 + ciphertext(options, mixed, TEXTCIPHER_ENCODING="UTF-8"), []),
                      0, [mixed + "\r"])
    # Results go out in pieces of 64 KiB; a character cut at a piece's end
    # shows whole all the same.
    long_text = "a\u00e9" * 5000
    with tempfile.NamedTemporaryFile(suffix=".txt") as source:
        # Too long for a command line of Windows, so from a file.
        # An empty text first, so that the first piece's end falls inside
        # an "\u00e9" (65536 = 1 + 4 * 15001 + 5531).
        source.write((ciphertext(options, "", TEXTCIPHER_ENCODING="UTF-8") + "\n").encode()
                     + (ciphertext(options, long_text, TEXTCIPHER_ENCODING="UTF-8") + "\n").encode() * 6)
        source.flush()
        got = at_console(options, "TEXTCIPHER_ENCODING=UTF-8 TEXTCIPHER_KEY_TEXT=secret " + run + " decrypt < "
                         + source.name, [], wait=120)
    # Wine's console draws some lines again as it scrolls.
    shown = got[1].count("\u00e9")
    failures += check(f"a long text across pieces ({shown} \u00e9 shown of 30000)", got, 0,
                      ["a\u00e9" if shown >= 30000 else "all of them"], ["\ufffd"])
    failures += check("a message shown at the console",
                      at_console(options, run + " decrypt 00\u00e9", []),
                      1, ["textcipher-cli: 1: '0x\u00e9' is not a valid integer value.\r"])
    return failures


def piped_case(options):
    hello = ciphertext(options, "Hello")
    got = at_console(options, "printf 'Hello\\n' | \"$1\" \"$2\" \"$3\" --ask-key encrypt",
                     [("Key text:", KEY + "\r"), ("Key text again:", KEY + "\r")], wait=20)
    code, screen, missed = got
    if code is None and KEY in screen:
        # The terminal itself echoed the key: nothing read it.
        print("skipped: Wine binds a program's console to the terminal only when standard input is that "
              "terminal; with standard input from a pipe, CONIN$ reads no key from it (the terminal echoed "
              "the key text typed, and the program waited). This case needs Windows itself.")
        sys.exit(SKIPPED)
    return check("standard input from a pipe, the key text from the console", got, 0, [hello], [KEY])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("exe")
    parser.add_argument("what", choices=["console", "piped"])
    options = parser.parse_args()
    code, screen, _ = at_console(options, 'exec "$1" "$2" "$3" --ask-key decrypt 00000000', [("Key text:", "\x1a")])
    if "needs a terminal" in screen:
        print(f"skipped: Wine gave the program no console on a pseudo-terminal: {screen!r}")
        sys.exit(SKIPPED)
    failures = console_cases(options) if options.what == "console" else piped_case(options)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
