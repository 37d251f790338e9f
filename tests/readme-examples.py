#!/usr/bin/env python3
"""Runs every command example of the README and compares what it prints.

An example is a line "$ command" inside a ```sh block; the lines after it, up
to the next "$ " line or the end of the block, are what the command writes to
standard output and standard error together. Commands run in bash, in an empty
folder, with the programs of the build first on PATH and no textcipher
setting from the machine running the tests.

Usage: readme-examples.py README.md FOLDER-OF-PROGRAMS...
"""
import os
import re
import subprocess
import sys
import tempfile


def examples(readme):
    in_block = False
    command = None
    expected = []
    for number, line in enumerate(open(readme, encoding="utf-8"), start=1):
        line = line.rstrip("\n")
        if not in_block:
            in_block = re.fullmatch(r"```(sh|console)", line) is not None
            continue
        if line == "```" or line.startswith("$ "):
            if command is not None:
                yield command
            command = (number, line[2:], expected := []) if line.startswith("$ ") else None
            if line == "```":
                in_block = False
            continue
        if command is not None:
            expected.append(line)


def main():
    readme, folders = sys.argv[1], [os.path.abspath(f) for f in sys.argv[2:]]
    environment = {k: v for k, v in os.environ.items() if not k.startswith("TEXTCIPHER_")}
    environment["PATH"] = os.pathsep.join(folders + [environment.get("PATH", "/usr/bin:/bin")])
    environment["LC_ALL"] = "C.UTF-8"
    failures = 0
    count = 0
    with tempfile.TemporaryDirectory() as folder:
        for number, command, expected in examples(readme):
            count += 1
            result = subprocess.run(["bash", "-c", command], cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
            shown = result.stdout.decode("utf-8", "replace").splitlines()
            if shown != expected:
                failures += 1
                print(f"README.md:{number}: $ {command}", file=sys.stderr)
                print("  expected:", *expected, sep="\n    ", file=sys.stderr)
                print("  printed:", *shown, sep="\n    ", file=sys.stderr)
    if count == 0:
        print("no command examples found", file=sys.stderr)
        return 1
    print(f"{count} README examples checked, {failures} differ", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
