#!/usr/bin/python3
"""Puts the MSI's install folder on the user's PATH, and takes it off again
when the product is removed or replaced: wixl knows no Environment element,
so the Environment table and the two standard actions that carry it out are
added to the package it wrote. "=-" sets the variable at install and removes
what was set at uninstall; "[~]" keeps what PATH held before, after the
folder. (Wine's removal leaves the separator behind, and its cmd stops at an
empty entry, so the folder goes first.)

  msi-user-path.py PACKAGE.msi COMPONENT FOLDER_PROPERTY
"""

import pathlib
import subprocess
import sys
import tempfile

# Where the standard sequence has them: the removal before the files go, the
# writing after the registry.
ACTIONS = {"RemoveEnvironmentStrings": 3300, "WriteEnvironmentStrings": 5200}


def main():
    package, component, folder = sys.argv[1:]
    sequence = subprocess.run(["msiinfo", "export", package, "InstallExecuteSequence"], check=True,
                              capture_output=True, text=True).stdout
    present = {line.split("\t")[0] for line in sequence.splitlines()[3:]}
    rows = "".join(f"{action}\t\t{number}\r\n" for action, number in ACTIONS.items() if action not in present)
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "InstallExecuteSequence.idt").write_text(sequence.replace("\n", "\r\n") + rows, newline="")
        (work / "Environment.idt").write_text(
            "Environment\tName\tValue\tComponent_\r\n"
            "s72\tl255\tL255\ts72\r\n"
            "Environment\tEnvironment\r\n"
            f"UserPath\t=-PATH\t[{folder}];[~]\t{component}\r\n", newline="")
        subprocess.run(["msibuild", package, "-i", str(work / "InstallExecuteSequence.idt"),
                        "-i", str(work / "Environment.idt")], check=True)


if __name__ == "__main__":
    main()
