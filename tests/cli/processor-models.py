#!/usr/bin/env python3
"""Runs the real textcipher-cli on a processor model and fails unless it
chooses that model's implementation of the block routines and gives the
host build's exchange set byte for byte: each text's ciphertext text, the
text again from it, and what each malformed ciphertext text gives.

  processor-models.py --cli CLI --exchange-set SET --cpuid PROBE [--qemu QEMU] MODEL

MODEL is a CPU model of qemu-x86_64 from MODELS (named there, where qemu
takes it with a feature removed or spells it with a hyphen), or "host" for this
processor without an emulator. Ends with 77, the tests' SKIP_RETURN_CODE,
where qemu-x86_64 is missing or this processor lacks what "host" needs.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import time

SKIPPED = 77
AES = 1 << 25
SSSE3 = 1 << 9
AVX = 1 << 28
OSXSAVE = 1 << 27
AVX2 = 1 << 5  # EBX of leaf 7
VAES = 1 << 9  # ECX of leaf 7

# What each model's CPUID reports (None: either), and what the command line
# must choose there.
MODELS = {
    "host": dict(aes=True, ssse3=None, avx=None, vaes=None, chosen=None),
    # qemu-x86_64 7.2 gives the upper 128 bits of a 256-bit aesenc or aesdec
    # wrong (the lower lane is right, and every lane is on this processor),
    # so there the choice alone is checked, not the ciphertext texts.
    "IcelakeServer": dict(cpu="Icelake-Server", aes=True, ssse3=True, avx=True, vaes=True, chosen="VAES (AVX2)",
                          exchange=False),
    "SandyBridge": dict(aes=True, ssse3=True, avx=True, vaes=False, chosen="AES-NI (AVX)"),
    "Westmere": dict(aes=True, ssse3=True, avx=False, vaes=False, chosen="AES-NI"),
    "SandyBridgeNoAES": dict(cpu="SandyBridge,-aes", aes=False, ssse3=True, avx=True, vaes=False,
                             chosen="vector permute (AVX)"),
    "Nehalem": dict(aes=False, ssse3=True, avx=False, vaes=False, chosen="vector permute (SSSE3)"),
    "qemu64": dict(aes=False, ssse3=False, avx=False, vaes=False, chosen="bitsliced"),
}

# A process under qemu takes 70 ms on an idle machine and several times that
# on a busy one (some 5 ms without qemu), and a row is a process or two. So a
# model runs a choice of the set: one text of each length it has (0 to 69
# bytes, so the empty text and every tail length of a last block, and a few
# of up to 19 blocks), each encrypted and decrypted, and ten malformed
# ciphertext texts that fail and ten that decrypt. That keeps a model within
# some 15 s on a busy machine; more rows would only repeat them, since a
# wrong round key or an instruction the model lacks spoils every row.
MALFORMED = 10
WORKERS = 4  # the test's PROCESSORS in tests/CMakeLists.txt


def skip(message):
    print(f"skipped: {message}")
    sys.exit(SKIPPED)


def features(ecx, ebx7, ecx7):
    named = [("AES", ecx & AES), ("SSSE3", ecx & SSSE3), ("AVX", ecx & AVX), ("AVX2", ebx7 & AVX2),
             ("VAES", ecx7 & VAES)]
    return (f"ECX of CPUID leaf 1 {ecx:#010x}, EBX and ECX of leaf 7 {ebx7:#010x} {ecx7:#010x}: " +
            ", ".join(n if bit else f"no {n}" for n, bit in named))


def spread(rows, count):
    """count rows taken evenly over the whole list."""
    if len(rows) <= count:
        return rows
    return [rows[i * len(rows) // count] for i in range(count)]


def one_of_each_length(texts):
    first = {}
    for row in texts:
        first.setdefault(len(row[0]), row)
    return [first[length] for length in sorted(first)]


def exchange_rows(exchange_set):
    """The set's rows that arguments and the environment can carry: no NUL
    in a text, a ciphertext text or a key text, and no blank at either end
    of a ciphertext text, which decrypt passes over."""
    output = subprocess.run([exchange_set], capture_output=True, check=True).stdout
    texts = []
    malformed = []
    for line in output.decode("ascii").splitlines():
        fields = line.split(" ")
        if fields[0] == "decrypt":
            hex_text, key_text, outcome = bytes.fromhex(fields[1]), bytes.fromhex(fields[2]), fields[3]
            piece = hex_text.decode("utf-8", "surrogateescape")
            if b"\0" in hex_text + key_text or piece != piece.strip(BLANKS):
                continue
            malformed.append((hex_text, key_text, outcome[0], bytes.fromhex(outcome[1:])))
        else:
            text, key_text, ciphertext = bytes.fromhex(fields[0]), bytes.fromhex(fields[1]), fields[2].encode()
            if b"\0" in text + key_text:
                continue
            texts.append((text, key_text, ciphertext))
    failing = [row for row in malformed if row[2] == "!"]
    decrypting = [row for row in malformed if row[2] == "="]
    return one_of_each_length(texts), spread(failing, MALFORMED) + spread(decrypting, MALFORMED)


# What decrypt passes over around a ciphertext text (text/Blanks.h).
BLANKS = "\t\n\v\f\r \x85\xa0\u1680" + "".join(map(chr, range(0x2000, 0x200B))) + "\u2028\u2029\u202f\u205f\u3000\ufeff"


def zero_filled(text):
    return text + b"\0" * (-len(text) % 16)


def with_period(message):
    return message + b"." if message and message[-1] > ord(".") else message


def escaped(message):
    """A message as textcipher-cli writes it: control characters and bytes
    that are no UTF-8 escaped (EscapedControls)."""
    shown = ""
    for c in message.decode("utf-8", "surrogateescape"):
        point = ord(c)
        if 0xDC80 <= point <= 0xDCFF:
            shown += f"\\x{point - 0xDC00:02X}"
        elif c in "\t\n\r":
            shown += {"\t": "\\t", "\n": "\\n", "\r": "\\r"}[c]
        elif point < 0x20 or point == 0x7F:
            shown += f"\\x{point:02X}"
        elif 0x80 <= point < 0xA0:
            shown += f"\\u{point:04X}"
        else:
            shown += c
    return shown.encode("utf-8", "surrogateescape")


class Runner:
    def __init__(self, prefix, cli):
        self.prefix = prefix
        self.cli = cli
        self.env = {k.encode(): v.encode() for k, v in os.environ.items() if not k.startswith("TEXTCIPHER_")}

    def run(self, args, key_text=None):
        env = dict(self.env)
        if key_text is not None:
            env[b"TEXTCIPHER_KEY_TEXT"] = key_text
        result = subprocess.run(self.prefix + [self.cli] + args, env=env, capture_output=True, timeout=60)
        return result.returncode, result.stdout, result.stderr

    def text_row(self, row):
        """What differs from the host build for one text, or None."""
        text, key_text, ciphertext = row
        got = self.run(["encrypt", "--", text], key_text)
        if got[:2] != (0, ciphertext + b"\n"):
            return f"encrypt {text!r} with {key_text!r}: expected {ciphertext!r}, got {got}"
        got = self.run(["--raw", "decrypt", "--", ciphertext], key_text)
        if got[:2] != (0, zero_filled(text)):
            return f"decrypt {ciphertext!r} with {key_text!r}: expected {zero_filled(text)!r}, got {got}"
        return None

    def malformed_row(self, row):
        hex_text, key_text, kind, outcome = row
        status, out, err = self.run(["--raw", "decrypt", "--", hex_text], key_text)
        if kind == "=":
            ok = (status, out) == (0, outcome)
        else:
            ok = status == 1 and out == b"" and b"textcipher-cli: 1: " + escaped(with_period(outcome)) in err
        return None if ok else f"decrypt {hex_text!r} with {key_text!r}: expected {kind}{outcome!r}, got {status, out, err}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--exchange-set", required=True)
    parser.add_argument("--cpuid", required=True)
    parser.add_argument("--qemu", default="qemu-x86_64")
    parser.add_argument("model", choices=MODELS)
    options = parser.parse_args()
    model = MODELS[options.model]
    started = time.monotonic()

    if options.model == "host":
        prefix = []
    else:
        qemu = shutil.which(options.qemu)
        if qemu is None:
            skip(f"no {options.qemu} to run the {options.model} model (tools/install-deps --tests installs qemu-user)")
        prefix = [qemu, "-cpu", model.get("cpu", options.model)]

    probe = subprocess.run(prefix + [options.cpuid], capture_output=True, check=True, text=True).stdout
    ecx, ebx7, ecx7 = (int(word, 16) for word in probe.split())
    print(f"{options.model}: {features(ecx, ebx7, ecx7)}")
    # VAES counts only with AVX2 beside it, as the choice takes it.
    reported = dict(aes=bool(ecx & AES), ssse3=bool(ecx & SSSE3), avx=bool(ecx & AVX),
                    vaes=bool(ecx7 & VAES and ebx7 & AVX2))
    if any(model[bit] not in (None, reported[bit]) for bit in reported):
        if options.model == "host":
            skip("this processor lacks the AES instructions that the host run is for; the qemu models run the rest")
        sys.exit(f"qemu's {options.model} model reports otherwise than this test was written for: choose another model")

    # Linux saves the AVX state wherever it lets XGETBV be used.
    avx = ecx & AVX and ecx & OSXSAVE
    chosen = model["chosen"] or ("VAES (AVX2)" if avx and reported["vaes"] else "AES-NI (AVX)" if avx else "AES-NI")
    runner = Runner(prefix, options.cli)
    status, out, _ = runner.run(["--version"])
    version = out.decode(errors="replace")
    print(f"textcipher-cli --version: {version.strip()!r}")
    if status != 0 or f"\nAES-128 block routines: {chosen}\n" not in version:
        sys.exit(f"on {options.model} the block routines must be {chosen!r}")

    if not model.get("exchange", True):
        print(f"{options.model}: the choice only; this emulator's results on that path are not the processor's")
        sys.exit(0)

    texts, malformed = exchange_rows(options.exchange_set)
    with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
        differences = [d for d in pool.map(runner.text_row, texts) if d]
        differences += [d for d in pool.map(runner.malformed_row, malformed) if d]
    for difference in differences[:5]:
        print(f"FAIL {difference}")
    print(f"{len(texts)} texts of {len(texts[0][0])} to {len(texts[-1][0])} bytes encrypted and decrypted, "
          f"{len(malformed)} malformed ciphertext texts, "
          f"{len(differences)} differing from the host build, in {time.monotonic() - started:.1f} s")
    sys.exit(1 if differences or not texts or not malformed else 0)


if __name__ == "__main__":
    main()
