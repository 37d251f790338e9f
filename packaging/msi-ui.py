#!/usr/bin/python3
"""Gives the MSI the least interface a person expects when opening it, and
its size in the installed-programs list: wixl writes no dialog, so a double
click installed at once without a word. Added to the package wixl wrote: a
first dialog saying what goes where, with Install and Cancel, and a last
one with Finish (installed, removed, cancelled or failed). They are in the
InstallUISequence only, which a quiet install (/qn) does not run. ARPSIZE is
the installed files' size in KB, from the File table wixl filled.

  msi-ui.py PACKAGE.msi
"""

import pathlib
import subprocess
import sys
import tempfile

TITLE = "[ProductName] Setup"
WIDTH, HEIGHT = 320, 150
BUTTON = (56, 17)
BUTTONS_Y = HEIGHT - 27
TEXT = 3  # visible, enabled
PLAIN = TEXT | 0x20000  # no "&" taken for a mnemonic: a path may hold one
HIDDEN = 2  # enabled, shown by a condition

FIRST = "WelcomeDlg"
# (dialog, title text, [(name, y, height, attributes, text)], buttons
# [(name, text, event, argument)], cancel button)
DIALOGS = [
    (FIRST, "Install [ProductName] [ProductVersion]", [
        ("What", 38, 20, TEXT, "The window and textcipher-cli will be installed for you alone, "
         "without administrator rights, in the folder:"),
        ("Folder", 62, 12, PLAIN, "[INSTALLDIR]"),
        ("Then", 80, 30, TEXT, "Two shortcuts go into the Start menu, and the folder onto your PATH. "
         "Click Install to go on."),
    ], [("Install", "&Install", "EndDialog", "Return"), ("Cancel", "Cancel", "EndDialog", "Exit")], "Cancel"),
    ("FinishDlg", "[ProductName] [ProductVersion]", [
        ("Installed", 38, 40, TEXT, "[ProductName] is installed. Start it from the Start menu, or type "
         "textcipher-cli in a new command window."),
        ("Removed", 38, 40, HIDDEN, "[ProductName] is removed."),
    ], [("Finish", "&Finish", "EndDialog", "Return")], "Finish"),
    ("UserExitDlg", "[ProductName] [ProductVersion]", [
        ("Text", 38, 40, TEXT, "Setup was cancelled: nothing was changed."),
    ], [("Finish", "&Finish", "EndDialog", "Return")], "Finish"),
    ("FatalErrorDlg", "[ProductName] [ProductVersion]", [
        ("Text", 38, 40, TEXT, "Setup ended before it was done: nothing was changed."),
    ], [("Finish", "&Finish", "EndDialog", "Return")], "Finish"),
]
# The finish dialog says what was done.
CONDITIONS = [("FinishDlg", "Installed", "Hide", 'REMOVE="ALL"'), ("FinishDlg", "Removed", "Show", 'REMOVE="ALL"')]
# Where in the InstallUISequence: the first dialog once the folders are
# known (after CostFinalize) and only for a first install; the others on
# success, cancel and failure.
SEQUENCE = [(FIRST, "NOT Installed", 1230), ("FinishDlg", "", -1), ("UserExitDlg", "", -2),
            ("FatalErrorDlg", "", -3)]
STYLES = [("DlgFont", "Tahoma", 8, "", ""), ("DlgTitle", "Tahoma", 9, "", 1)]


def table(name, columns, types, keys, rows):
    lines = ["\t".join(columns), "\t".join(types), "\t".join([name] + keys)]
    lines += ["\t".join(str(value) for value in row) for row in rows]
    return "".join(line + "\r\n" for line in lines)


def dialog_rows():
    dialogs, controls, events = [], [], []
    for name, title, texts, buttons, cancel in DIALOGS:
        dialogs.append((name, 50, 50, WIDTH, HEIGHT, 3, TITLE, buttons[0][0], buttons[0][0], cancel))
        controls.append((name, "Title", "Text", 15, 12, WIDTH - 30, 16, TEXT, "", "{\\DlgTitle}" + title, "", ""))
        for control, y, height, attributes, text in texts:
            controls.append((name, control, "Text", 15, y, WIDTH - 30, height, attributes, "", text, "", ""))
        controls.append((name, "Line", "Line", 0, BUTTONS_Y - 8, WIDTH, 0, 1, "", "", "", ""))
        x = WIDTH - 15 - len(buttons) * (BUTTON[0] + 6) + 6
        for i, (control, text, event, argument) in enumerate(buttons):
            following = buttons[(i + 1) % len(buttons)][0] if len(buttons) > 1 else ""
            controls.append((name, control, "PushButton", x, BUTTONS_Y, BUTTON[0], BUTTON[1], TEXT, "", text,
                             following, ""))
            events.append((name, control, event, argument, "1", 1))
            x += BUTTON[0] + 6
    return dialogs, controls, events


def exported(package, name):
    return subprocess.run(["msiinfo", "export", package, name], check=True, capture_output=True,
                          text=True).stdout.replace("\n", "\r\n")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    package = sys.argv[1]
    files = exported(package, "File").splitlines()[3:]
    size = sum(int(line.split("\t")[3]) for line in files)
    dialogs, controls, events = dialog_rows()
    tables = {
        "Dialog": table("Dialog", ["Dialog", "HCentering", "VCentering", "Width", "Height", "Attributes", "Title",
                                   "Control_First", "Control_Default", "Control_Cancel"],
                        ["s72", "i2", "i2", "i2", "i2", "I4", "L128", "s50", "S50", "S50"], ["Dialog"], dialogs),
        "Control": table("Control", ["Dialog_", "Control", "Type", "X", "Y", "Width", "Height", "Attributes",
                                     "Property", "Text", "Control_Next", "Help"],
                         ["s72", "s50", "s20", "i2", "i2", "i2", "i2", "I4", "S72", "L0", "S50", "L50"],
                         ["Dialog_", "Control"], controls),
        "ControlEvent": table("ControlEvent", ["Dialog_", "Control_", "Event", "Argument", "Condition", "Ordering"],
                              ["s72", "s50", "s50", "s255", "S255", "I2"],
                              ["Dialog_", "Control_", "Event", "Argument", "Condition"], events),
        "ControlCondition": table("ControlCondition", ["Dialog_", "Control_", "Action", "Condition"],
                                  ["s72", "s50", "s50", "s255"], ["Dialog_", "Control_", "Action", "Condition"], CONDITIONS),
        "TextStyle": table("TextStyle", ["TextStyle", "FaceName", "Size", "Color", "StyleBits"],
                           ["s72", "s32", "i2", "I4", "I2"], ["TextStyle"], STYLES),
        "InstallUISequence": exported(package, "InstallUISequence")
        + "".join(f"{action}\t{condition}\t{number}\r\n" for action, condition, number in SEQUENCE),
        "Property": exported(package, "Property")
        + f"DefaultUIFont\tDlgFont\r\nARPSIZE\t{(size + 1023) // 1024}\r\n",
    }
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        arguments = []
        for name, text in tables.items():
            (work / f"{name}.idt").write_text(text, newline="")
            arguments += ["-i", str(work / f"{name}.idt")]
        subprocess.run(["msibuild", package, *arguments], check=True)


if __name__ == "__main__":
    main()
