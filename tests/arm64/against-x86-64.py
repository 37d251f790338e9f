#!/usr/bin/env python3
"""Runs the arm64 programs on each of their block routines beside the x86-64
build of the same sources, and fails unless they give the same bytes.

  against-x86-64.py --x86-64-build B --stand-in NAME=VALUE EXCHANGE_SET CLI

EXCHANGE_SET and CLI are the arm64 programs (under qemu, their launchers).
Each path is chosen by the program itself from AT_HWCAP: the emulator's CPU
model as it is (AES), and through the stand-in (NAME=VALUE, the variable that
preloads it) a Raspberry Pi 4's row (no AES) and one without Advanced SIMD.
On each, textcipher-cli --version must name the path, exchange_set must
print what the x86-64 one prints, and textcipher-cli must encrypt the set's
texts under some of its key texts to the x86-64 one's ciphertext texts and
decrypt them to the same bytes.

Without the x86-64 programs it says so and ends with 77, the tests'
SKIP_RETURN_CODE, unless TEXTCIPHER_LINUX_BUILD_REQUIRED is set (tools/test
sets it).
"""

import argparse
import os
import pathlib
import subprocess
import sys

SKIPPED = 77

# The block routines, and the AT_HWCAP row that makes the program choose
# them (None: the emulator's own).
PATHS = [
    ("ARMv8 AES", None),
    ("vector permute (NEON)", "0x887"),
    ("bitsliced", "0x1"),
]


def environment(extra=None):
    env = {k.encode(): v.encode() for k, v in os.environ.items() if not k.startswith("TEXTCIPHER_")}
    env[b"LC_ALL"] = b"C.UTF-8"
    for k, v in (extra or {}).items():
        env[k.encode()] = v if isinstance(v, bytes) else v.encode()
    return env


def run(command, env, stdin=b""):
    result = subprocess.run(command, input=stdin, env=env, capture_output=True, timeout=240)
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} ended with {result.returncode}: {result.stderr[:500]!r}")
    return result.stdout


def x86_64_program(build, path):
    program = pathlib.Path(build) / path
    if not build or not program.exists():
        message = f"no x86-64 {pathlib.Path(path).name} at {program}: build the Linux preset (gcc) first"
        if os.environ.get("TEXTCIPHER_LINUX_BUILD_REQUIRED"):
            sys.exit(message)
        print(f"skipped, {message}")
        sys.exit(SKIPPED)
    return program


def key_texts(exchange):
    """The first key texts of the set that an environment variable can
    carry, the empty one among them."""
    keys = [b""]
    for line in exchange.splitlines():
        key = bytes.fromhex(line.split(b" ")[1].decode()) if line.count(b" ") == 2 else None
        if key and b"\0" not in key and key not in keys:
            keys.append(key)
        if len(keys) == 5:
            break
    return keys


def first_difference(expected, got):
    for number, (a, b) in enumerate(zip(expected.split(b"\n"), got.split(b"\n")), 1):
        if a != b:
            return f"line {number}:\n  x86-64: {a[:200]!r}\n  arm64:  {b[:200]!r}"
    return f"lengths {len(expected)} and {len(got)}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--x86-64-build", required=True)
    parser.add_argument("--stand-in", required=True)
    parser.add_argument("exchange_set")
    parser.add_argument("cli")
    options = parser.parse_args()
    reference_set = x86_64_program(options.x86_64_build, "tests/exchange_set")
    reference_cli = x86_64_program(options.x86_64_build, "app/cli/textcipher-cli")
    stand_in_name, stand_in_value = options.stand_in.split("=", 1)

    expected_set = run([reference_set], environment())
    texts = b"\0".join(bytes.fromhex(line.split(b" ")[0].decode()) for line in expected_set.splitlines()
                       if line.count(b" ") == 2) + b"\0"
    keys = key_texts(expected_set)
    expected_cli = {}
    for key in keys:
        env = environment({"TEXTCIPHER_KEY_TEXT": key})
        ciphertexts = run([reference_cli, "-z", "encrypt"], env, texts)
        expected_cli[key] = (ciphertexts, run([reference_cli, "-z", "decrypt"], env, ciphertexts))

    lines = expected_set.count(b"\n")
    count = texts.count(b"\0")
    failures = 0
    for name, row in PATHS:
        chosen = {} if row is None else {stand_in_name: stand_in_value, "TEXTCIPHER_TEST_HWCAP": row}
        version = run([options.cli, "--version"], environment(chosen)).decode()
        if f"AES-128 block routines: {name}\n" not in version:
            failures += 1
            print(f"FAIL {name}: textcipher-cli --version says {version!r}")
            continue
        got_set = run([options.exchange_set], environment(chosen))
        if got_set != expected_set:
            failures += 1
            print(f"FAIL {name}: exchange_set differs, {first_difference(expected_set, got_set)}")
        else:
            print(f"ok   {name}: {lines} lines of exchange_set identical")
        differing = []
        for key in keys:
            env = environment(chosen | {"TEXTCIPHER_KEY_TEXT": key})
            ciphertexts = run([options.cli, "-z", "encrypt"], env, texts)
            decrypted = run([options.cli, "-z", "decrypt"], env, ciphertexts)
            if (ciphertexts, decrypted) != expected_cli[key]:
                differing.append(key)
        if differing:
            failures += 1
            print(f"FAIL {name}: textcipher-cli differs under the key texts {differing!r}")
        else:
            print(f"ok   {name}: textcipher-cli -z on {count} texts under {len(keys)} key texts identical")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
