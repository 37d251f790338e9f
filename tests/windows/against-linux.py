#!/usr/bin/env python3
"""Runs a Windows program under Wine and its Linux build on the same inputs
and fails unless both give the same output, messages and exit status.

  against-linux.py --wine-run W --prefix P --linux-build B exchange EXE
  against-linux.py --wine-run W --prefix P --linux-build B cli EXE
      [--case NAME]... [--repeat N] [--trace WINEDEBUG --keep FOLDER]
      only the cli cases named, each Windows run N times; with --trace, Wine's
      trace of each failed run is kept in FOLDER

Without the Linux program it says so and ends with 77, the tests'
SKIP_RETURN_CODE, unless TEXTCIPHER_LINUX_BUILD_REQUIRED is set (tools/test
sets it).
"""

import argparse
import fcntl
import os
import pathlib
import re
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time

CIPHER_EDIT1 = "05000000A8658A7F1D12822435961F0A3BFBABFB"
CIPHER_A_LINE_BREAK_B = "030000007DAB8492487A614D7DD0B3EEAE07F964"  # "a\nb"
CIPHER_TWO = "03000000C4A5D12C83286CEA58C983FB1611836B"  # "two"
SKIPPED = 77
# How long a co-process waits for each answer: far longer than a start of
# Wine on a busy machine, and a program that holds its answers until the
# input ends never gives one.
ANSWER_WAIT = 60


def case(name, args, stdin=b"", env=None, files=None, windows_args=None, windows_env=None, reader_goes=None,
         full=False, talk=None, over="pipe", repeat=1):
    """reader_goes: standard output is a pipe whose reader goes (READERS_GO
    says when), with SIGPIPE ignored on Linux. full: standard output is
    /dev/full, a disk with no room left. talk: the program is a co-process,
    written one record of talk at a time, each answer read before the next
    record is written, over a pipe or a socket each way. repeat: the
    Windows program is run that many times, each run to match."""
    return dict(name=name, args=args, stdin=stdin, env=env or {}, files=files or {},
                windows_args=windows_args, windows_env=windows_env, reader_goes=reader_goes, full=full,
                talk=talk, over=over, repeat=repeat)


def windows_path(path):
    """The path Wine's drive Z: gives a Linux path."""
    return "Z:" + str(path).replace("/", "\\")


def cli_cases(work):
    key_file = work / "key.txt"
    many = b"".join(b"line %d\r\n" % i for i in range(200000))
    return [
        case("arguments", ["encrypt", "Edit1", "", "a longer text of several blocks"]),
        case("decrypt arguments", ["decrypt", CIPHER_EDIT1, "00000000"]),
        case("CRLF and LF lines on standard input", ["encrypt"], b"Edit1\r\nEdit1\n\r\nlast"),
        case("decrypt lines, failures numbered", ["decrypt"],
             CIPHER_EDIT1.encode() + b"\r\nzz\r\n\r\n05000000\r\n0500000\r\n" + CIPHER_EDIT1.encode() + b"\n"),
        case("NUL-separated", ["-z", "encrypt"], b"one\0two\r\nstill two\0"),
        case("raw decryption", ["--raw", "decrypt", CIPHER_EDIT1]),
        case("key text from the environment", ["encrypt", "Edit1"], env={"TEXTCIPHER_KEY_TEXT": "a key text over sixteen bytes"}),
        case("empty key text", ["encrypt", "Edit1"], env={"TEXTCIPHER_KEY_TEXT": ""}),
        case("code page windows-1252", ["encrypt", "Gr\u00fc\u00dfe", "\u6f22"],
             env={"TEXTCIPHER_ENCODING": "windows-1252", "TEXTCIPHER_KEY_TEXT": "Schl\u00fcssel"}),
        case("code page 932", ["encrypt", "\u6f22\u5b57"], env={"TEXTCIPHER_ENCODING": "cp932"}),
        # Beyond U+FFFF and broken UTF-8: one "?" per character or broken
        # piece on both systems, whatever UTF-16 makes of them.
        case("emoji in a text and in the key text under windows-1252", ["encrypt", "a\U0001F600b", "\U0001F600\U0001F600"],
             env={"TEXTCIPHER_ENCODING": "windows-1252", "TEXTCIPHER_KEY_TEXT": "k\U0001F600y"}),
        case("emoji under code page 932", ["encrypt", "\u3042\U0001F600"], env={"TEXTCIPHER_ENCODING": "cp932"}),
        case("broken UTF-8 lines under windows-1252", ["encrypt"],
             b"a\xe6\xbcb\xff\n\xf0\x9f\x98c\n\xed\xa0\x80\xed\xb8\x80\n\xe0\x80\x80\xc0\x80\n\xf4\x90\x80\x80\n",
             env={"TEXTCIPHER_ENCODING": "windows-1252"}),
        case("emoji and broken UTF-8 in a key file under windows-1252", ["--key-file", "key.txt", "encrypt", "Edit1"],
             files={"key.txt": b"k\xf0\x9f\x98\x80y\xff\n"}, env={"TEXTCIPHER_ENCODING": "windows-1252"}),
        case("decrypted into windows-1252", ["decrypt", "0500000024469C14BF160F387582E538AC291818"],
             env={"TEXTCIPHER_ENCODING": "windows-1252"}),
        # Wine's ANSI code page is 1252: unset, the setting is that page.
        case("the ANSI code page by default", ["encrypt", "Gr\u00fc\u00dfe"],
             env={"TEXTCIPHER_ENCODING": "windows-1252"}, windows_env={}),
        case("unknown code page", ["encrypt", "x"], env={"TEXTCIPHER_ENCODING": "no-such-page"}),
        # What the code page lacks fails, named as Windows names its ANSI
        # page or as the setting gives it.
        case("characters the ANSI code page lacks", ["encrypt", "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1", "ok", "\U0001F600"],
             env={"TEXTCIPHER_ENCODING": "windows-1252"}, windows_env={}),
        case("lines the code page lacks", ["encrypt"], "caf\u00e9\r\n\u0395\u03bb\r\n\u2248\n".encode(),
             env={"TEXTCIPHER_ENCODING": "WINDOWS-1252"}),
        case("a key text the ANSI code page lacks", ["encrypt", "x"],
             env={"TEXTCIPHER_ENCODING": "windows-1252", "TEXTCIPHER_KEY_TEXT": "\u03a9mega"},
             windows_env={"TEXTCIPHER_KEY_TEXT": "\u03a9mega"}),
        case("a key file the code page lacks", ["--key-file", "key.txt", "encrypt", "x"],
             files={"key.txt": "\u6f22\r\n".encode()}, env={"TEXTCIPHER_ENCODING": "windows-1252"}),
        # Records stay records.
        case("a decrypted line break", ["decrypt", CIPHER_A_LINE_BREAK_B, CIPHER_EDIT1]),
        case("a decrypted line break on standard input", ["decrypt"],
             (CIPHER_A_LINE_BREAK_B + "\r\n" + CIPHER_EDIT1 + "\r\n").encode()),
        case("a decrypted line break with -z", ["-z", "decrypt", CIPHER_A_LINE_BREAK_B]),
        case("blanks around ciphertext texts", ["decrypt", " \t" + CIPHER_EDIT1 + " ", CIPHER_EDIT1 + "\t"]),
        case("blanks around lines", ["decrypt"], ("  " + CIPHER_EDIT1 + "\t\r\n\t00000000 \n").encode()),
        case("a key text of 17 bytes", ["encrypt", "Edit1", "x"], env={"TEXTCIPHER_KEY_TEXT": "0123456789abcdefX"}),
        case("a key file that is a folder", ["--key-file", ".", "encrypt", "x"]),
        case("key file with a byte-order mark and CRLF", ["--key-file", "key.txt", "encrypt", "Edit1"],
             files={"key.txt": b"\xef\xbb\xbfsecret\r\nsecond line\r\n"}),
        case("key file by its Windows path", ["--key-file", str(key_file), "encrypt", "Edit1"],
             files={"key.txt": b"secret\n"}, windows_args=["--key-file", windows_path(key_file), "encrypt", "Edit1"]),
        case("key file from standard input", ["--key-file", "-", "encrypt", "Edit1"], b"secret\r\nrest\r\n"),
        case("missing key file", ["--key-file", "no-such-file", "encrypt", "x"]),
        case("empty key file", ["--key-file", "empty.txt", "encrypt", "x"], files={"empty.txt": b""}),
        case("no command", []),
        case("unknown option", ["--bogus", "encrypt"]),
        case("--raw with encrypt", ["--raw", "encrypt", "x"]),
        case("help", ["--help"]),
        case("help by Windows' /?", ["--help"], windows_args=["/?"]),
        case("help by Windows' /? after a command", ["encrypt", "x", "--help"], windows_args=["encrypt", "x", "/?"]),
        case("/? after -- is a text", ["encrypt", "--", "/?"]),
        case("200,000 lines", ["encrypt"], many),
        case("a reader that has gone", ["encrypt"], many, reader_goes="after a byte"),
        case("a reader gone before the start", ["encrypt"], many, reader_goes="before"),
        case("a reader that goes during a write", ["encrypt"], many[:24000], reader_goes="during a write"),
        # The race of the two, under whatever load the machine has.
        case("a reader that goes after a line of a pipe", ["encrypt"], b"".join(b"%d\n" % i for i in range(300000)),
             reader_goes="after a line", repeat=20),
        case("a full disk", ["encrypt", "Hello"], full=True),
        # What decryption checks: the length header and the zero fill, and a
        # zero byte in a line.
        case("a ciphertext text cut short or damaged", ["decrypt", CIPHER_EDIT1[:39], CIPHER_EDIT1[:8],
                                                        CIPHER_EDIT1[:38] + "00", "01000000" + CIPHER_EDIT1[8:]]),
        case("a decrypted zero byte", ["decrypt", "03000000E7FD6C7C9ADB5FDA7A9D5C7F01A32675"]),
        # Byte-order marks at the start of standard input.
        case("a UTF-8 byte-order mark", ["decrypt"], b"\xef\xbb\xbf" + CIPHER_EDIT1.encode() + b"\r\n"),
        case("UTF-16 input, as PowerShell 5.1 writes it", ["encrypt"], "Edit1\r\n".encode("utf-16")),
        # Each answer goes out before the next read waits, whatever the
        # program's standard input is.
        case("a co-process over pipes", ["encrypt"], talk=[b"Hello\n", b"two\n", b"three\n"]),
        case("a co-process decrypting CRLF lines", ["decrypt"],
             talk=[CIPHER_EDIT1.encode() + b"\r\n", CIPHER_TWO.encode() + b"\r\n"]),
        case("a co-process with -z", ["-z", "encrypt"], talk=[b"one\0", b"two\r\nlines\0"]),
        case("a co-process over sockets", ["encrypt"], talk=[b"Hello\n", b"two\n"], over="socket"),
    ]


def converse(command, talk, separator, over, env, cwd):
    """Writes each record of talk and waits for its answer; the first left
    unanswered ends the talk. Returns the status, the answers given in
    time, each ended by its separator, and standard error."""
    if over == "socket":
        ours, theirs = socket.socketpair()
        process = subprocess.Popen(command, stdin=theirs, stdout=theirs, stderr=subprocess.PIPE, env=env, cwd=cwd)
        theirs.close()
        write, read_fd = ours.sendall, ours.fileno()
    else:
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   env=env, cwd=cwd, bufsize=0)
        write, read_fd = process.stdin.write, process.stdout.fileno()
    answers = b""
    pending = b""
    for record in talk:
        write(record)
        deadline = time.monotonic() + ANSWER_WAIT
        while separator not in pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                break
            data = os.read(read_fd, 4096)
            if not data:
                break
            pending += data
        if separator not in pending:
            break
        answer, pending = pending.split(separator, 1)
        answers += answer + separator
    if over == "socket":
        ours.shutdown(socket.SHUT_WR)
    else:
        process.stdin.close()
    err = process.stderr.read()
    process.wait(timeout=240)
    if over == "socket":
        ours.close()
    else:
        process.stdout.close()
    return process.returncode, answers, err


# When the reader of standard output goes. Under Wine a reader that goes
# during a write leaves it short but successful, where one gone before it
# makes it fail; seq 1 300000 | textcipher-cli.exe encrypt | head -1 meets
# either, by chance.
READERS_GO = {
    # After the first byte, the input a file.
    "after a byte": "file",
    # Before the program starts.
    "before": "file",
    # While a write of a whole piece waits on a pipe of one page that the
    # first part filled; the input a pipe that holds all of it, so the
    # program asks it whether a read would wait.
    "during a write": "filled pipe",
    # After the first line, standard input a pipe that a writer still fills.
    "after a line": "pipe",
}
F_SETPIPE_SZ = 1031


def run(command, stdin, env, cwd, reader_goes=None, full=False):
    if full:
        with open("/dev/full", "wb") as out:
            result = subprocess.run(command, input=stdin, env=env, cwd=cwd, stdout=out, stderr=subprocess.PIPE,
                                    timeout=240)
        return result.returncode, b"", result.stderr
    if not reader_goes:
        result = subprocess.run(command, input=stdin, env=env, cwd=cwd, capture_output=True, timeout=240)
        return result.returncode, result.stdout, result.stderr
    with tempfile.TemporaryFile() as source:
        source.write(stdin)
        source.seek(0)
        read_end, write_end = os.pipe()
        if reader_goes == "during a write":
            fcntl.fcntl(write_end, F_SETPIPE_SZ, 4096)
        if reader_goes == "before":
            os.close(read_end)
        # This process ignores SIGPIPE, and so does the child it leaves it to.
        given = READERS_GO[reader_goes]
        if given == "filled pipe":
            source, filler = os.pipe()
            fcntl.fcntl(filler, F_SETPIPE_SZ, max(len(stdin), 4096))
            os.write(filler, stdin)
            os.close(filler)
        process = subprocess.Popen(command, stdin=subprocess.PIPE if given == "pipe" else source,
                                   stdout=write_end, stderr=subprocess.PIPE, env=env, cwd=cwd, restore_signals=False)
        os.close(write_end)
        if given == "filled pipe":
            os.close(source)
        writer = None
        if given == "pipe":
            writer = threading.Thread(target=feed, args=(process.stdin, stdin))
            writer.start()
        seen = b""
        if reader_goes == "after a byte":
            seen = os.read(read_end, 1)
        elif reader_goes == "after a line":
            with open(read_end, "rb", closefd=False) as out:
                seen = out.readline()
        elif reader_goes == "during a write":
            select.select([read_end], [], [], 240)
            # The rest of the piece waits for room, or is on its way there.
            time.sleep(1)
        if reader_goes != "before":
            os.close(read_end)
        err = process.stderr.read()
        process.wait(timeout=240)
        if writer:
            writer.join()
        return process.returncode, seen, err


def feed(pipe, data):
    """Writes data in pieces, as a program such as seq does, until the
    reader goes."""
    try:
        for at in range(0, len(data), 4096):
            os.write(pipe.fileno(), data[at:at + 4096])
    except BrokenPipeError:
        pass
    pipe.close()


def base_environment():
    env = {k: v for k, v in os.environ.items() if not k.startswith("TEXTCIPHER_")}
    env["LC_ALL"] = "C.UTF-8"
    return env


def linux_program(options, path):
    program = pathlib.Path(options.linux_build) / path
    if not program.exists():
        message = f"no Linux {program.name} at {program}: build the Linux preset (gcc) first"
        if os.environ.get("TEXTCIPHER_LINUX_BUILD_REQUIRED"):
            sys.exit(message)
        print(f"skipped, {message}")
        sys.exit(SKIPPED)
    return program


# Wine's own trace lines, where --trace asks for them.
TRACE_LINE = re.compile(rb"^(?:[0-9a-f]{4}:){0,2}(?:trace|warn|err|fixme):.*\n?", re.MULTILINE)


def compare_cli(options, exe):
    linux = linux_program(options, "app/cli/textcipher-cli")
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        for c in cli_cases(work):
            if options.case and c["name"] not in options.case:
                continue
            for name, content in c["files"].items():
                (work / name).write_bytes(content)
            env = base_environment() | c["env"]
            windows_env = base_environment() | (c["windows_env"] if c["windows_env"] is not None else c["env"])
            if options.trace:
                windows_env["WINEDEBUG"] = options.trace
            linux_command = [str(linux)] + c["args"]
            windows_command = [options.wine_run, options.prefix, exe] + (c["windows_args"] or c["args"])
            if c["talk"]:
                separator = b"\0" if "-z" in c["args"] else b"\n"
                expected = converse(linux_command, c["talk"], separator, c["over"], env, work)
                windows_run = lambda: converse(windows_command, c["talk"], separator, c["over"], windows_env, work)
            else:
                expected = run(linux_command, c["stdin"], env, work, c["reader_goes"], c["full"])
                windows_run = lambda: run(windows_command, c["stdin"], windows_env, work, c["reader_goes"], c["full"])
            runs = max(c["repeat"], options.repeat)
            failed = 0
            for number in range(1, runs + 1):
                status, out, err = windows_run()
                got = status, out, TRACE_LINE.sub(b"", err) if options.trace else err
                if got != expected:
                    failed += 1
                    print(f"FAIL {c['name']}{f' (run {number})' if runs > 1 else ''}:\n"
                          f"  linux:   {shorten(expected)}\n  windows: {shorten(got)}")
                    if options.trace:
                        kept = pathlib.Path(options.keep) / f"{c['name']}.{number}.log"
                        kept.write_bytes(err)
                        print(f"  Wine's trace kept in {kept}")
                    if not options.repeat:
                        break
            if not failed:
                print(f"ok   {c['name']} (exit {got[0]}{f', {runs} runs' if runs > 1 else ''})")
            elif runs > 1:
                print(f"     {c['name']}: {failed} of {number} runs failed")
            failures += failed
    return failures


def shorten(result):
    status, out, err = result
    return f"exit {status}, out {out[:300]!r}{'...' if len(out) > 300 else ''}, err {err[:300]!r}"


def compare_exchange(options, exe):
    linux = linux_program(options, "tests/exchange_set")
    status, expected, err = run([str(linux)], b"", base_environment(), None)
    if status != 0:
        sys.exit(f"Linux exchange_set failed: {err!r}")
    status, got, err = run([options.wine_run, options.prefix, exe], b"", base_environment(), None)
    if status != 0:
        sys.exit(f"Windows exchange_set failed: {err!r}")
    # The Windows program writes its standard output in text mode.
    got = got.replace(b"\r\n", b"\n")
    lines = expected.count(b"\n")
    if got != expected:
        for number, (a, b) in enumerate(zip(expected.split(b"\n"), got.split(b"\n")), 1):
            if a != b:
                print(f"line {number} differs:\n  linux:   {a[:200]!r}\n  windows: {b[:200]!r}")
                break
        return 1
    print(f"{lines} ciphertext texts identical")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--linux-build", required=True)
    parser.add_argument("--case", action="append", help="only the cli case of this name (repeatable)")
    parser.add_argument("--repeat", type=int, default=0, help="run each Windows cli case this many times")
    parser.add_argument("--trace", help="WINEDEBUG for the Windows runs; their trace lines are not compared")
    parser.add_argument("--keep", default=".", help="where --trace keeps the whole standard error of a failed run")
    parser.add_argument("what", choices=["exchange", "cli"])
    parser.add_argument("exe")
    options = parser.parse_args()
    failures = compare_exchange(options, options.exe) if options.what == "exchange" else compare_cli(options, options.exe)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
