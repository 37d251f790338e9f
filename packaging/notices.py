#!/usr/bin/python3
"""Writes the notices of what the packages carry of other software, from the
copyright files of the Debian packages it comes from: THIRD-PARTY-NOTICES.txt
(the zip and the MSI), debian/copyright-page (the page's paragraphs of the
.deb's copyright file) and page-notice.txt (the comment at the top of the
page). The files are kept in packaging/ so that a package never depends on
the machine it is built on; this script makes them again after an update of
those Debian packages.
Usage: notices.py          (writes the three files)
       notices.py --check  (compares them with what this machine's files give;
                            exits 77 where its packages are other versions)"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUTS = ("THIRD-PARTY-NOTICES.txt", "debian/copyright-page", "page-notice.txt")
MINGW = "/usr/share/doc/mingw-w64-common/copyright"
GCC = "/usr/share/doc/gcc-mingw-w64-base/copyright"
LIBSTDCXX_HEADER = "/usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++/bits/stl_algo.h"
EMSCRIPTEN = "/usr/share/doc/emscripten/copyright"
PACKAGES = ("mingw-w64-common", "gcc-mingw-w64-base", "g++-mingw-w64-x86-64-posix", "emscripten")

# What of each source tree the shipped files hold, as path prefixes in the
# copyright file's Files fields ("*" is the tree's own paragraph). The
# Windows programs link the runtime's static libraries and winpthreads (the
# headers only declare); the page holds Emscripten's JavaScript runtime and
# its libc, libc++, libc++abi, compiler-rt builtins and dlmalloc.
MINGW_PARTS = (("*", "mingw-w64-crt/", "mingw-w64-libraries/winpthreads/"),
               ("mingw-w64-crt/profile/", "mingw-w64-crt/testcases/",  # only with -pg, and tests
                "mingw-w64-libraries/winpthreads/tests_pthread/"))
EMSCRIPTEN_PARTS = (("*", "src/", "system/lib/libc/", "system/lib/libcxx/", "system/lib/libcxxabi/",
                     "system/lib/compiler-rt/", "system/lib/dlmalloc.c"),
                    # Sanitizers, Solaris's support, and runtime pieces only settings the
                    # page does not use bring in.
                    ("system/lib/libcxx/src/support/solaris/", "system/lib/compiler-rt/lib/asan/", "system/lib/compiler-rt/lib/lsan/",
                     "system/lib/compiler-rt/lib/sanitizer_common/", "system/lib/compiler-rt/lib/ubsan_minimal/",
                     "src/polyfill/", "src/mini-lz4.js", "src/gl-matrix.js", "src/base64Utils.js"))


def fail(message):
    sys.exit(f"notices.py: {message}")


def read(path):
    try:
        return open(path, encoding="utf-8").read()
    except OSError as error:
        fail(f"cannot read {path}: {error.strerror}")


def paragraphs(path):
    """The paragraphs of a machine-readable copyright file, each a dict of
    fields; a field's value is its lines, the first one's text first."""
    result = []
    for block in re.split(r"\n[ \t]*\n", read(path)):
        fields, name = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name].append(line.strip() if line.strip() != "." else "")
            elif ":" in line:
                name, value = line.split(":", 1)
                fields.setdefault(name, []).append(value.strip())
        if fields:
            result.append(fields)
    return result


def lines_of(fields, name):
    return [line for line in fields.get(name, []) if line]


def select(path, parts):
    """The Files paragraphs of the parts shipped, each with the patterns it
    is chosen by, and the stand-alone licence texts."""
    wanted, left_out = parts
    chosen, licences, references = [], {}, {}
    for fields in paragraphs(path):
        if "Files" not in fields:
            if "License" in fields:
                name, *text = fields["License"]
                if not any(text) and "Reference" in fields:
                    references[name] = fields["Reference"][0].strip()
                    text = read(references[name]).rstrip("\n").splitlines()
                licences[name] = text
            continue
        patterns = " ".join(fields["Files"]).split()
        shipped = [p for p in patterns if (p == "*" and "*" in wanted) or
                   (p != "*" and p.startswith(tuple(w for w in wanted if w != "*")) and not p.startswith(left_out))]
        if shipped:
            chosen.append((shipped, fields))
    if not chosen:
        fail(f"nothing of {path} chosen")
    return chosen, licences, references


def licence_names(expression):
    """The licences a License field's first line names: "A or B, and C with
    D exception" names A, B and C."""
    names = []
    for name in re.split(r",?\s+(?:and|or)\s+", expression.strip()):
        name = re.sub(r"\s+with\s+.*$", "", name.strip(" ,()"))
        if name and name not in names:
            names.append(name)
    return names


def block(text, start, end):
    """The lines of text from the line starting with start to the first
    after it that ends with end."""
    lines = text.splitlines()
    first = next((i for i, line in enumerate(lines) if line.startswith(start)), None)
    if first is None:
        fail(f"no '{start}' where the notice is taken from")
    last = next((i for i in range(first, len(lines)) if lines[i].rstrip().endswith(end)), None)
    if last is None:
        fail(f"no '{end}' after '{start}'")
    return lines[first:last + 1]


def indent(lines):
    """Lines as a field's continuation, an empty one as " ."."""
    return [" " + line if line else " ." for line in lines]


def debian_part(title, source, chosen, licences):
    """A part of the notices file: each chosen paragraph in the copyright
    file's own form, then the texts of the licences they name."""
    out = [title, "-" * len(title), "", f"From the copyright file of Debian's {source}.", ""]
    named = []
    for shipped, fields in chosen:
        out.append("Files: " + shipped[0])
        out += ["       " + p for p in shipped[1:]]
        copyright = lines_of(fields, "Copyright")
        out.append("Copyright: " + copyright[0])
        out += ["           " + line for line in copyright[1:]]
        expression, *text = fields["License"]
        out.append("License: " + expression)
        out += indent(text)
        for name in licence_names(expression):
            if name not in named and (not any(text) or name != expression):
                named.append(name)
        out.append("")
    for name in named:
        if name not in licences:
            if any(name == fields["License"][0] and any(fields["License"][1:]) for _, fields in chosen):
                continue
            fail(f"{source}: no text of the licence {name}")
        out.append("License: " + name)
        out += indent(licences[name])
        out.append("")
    return out


def windows_parts(versions):
    chosen, licences, _ = select(MINGW, MINGW_PARTS)
    out = debian_part("The MinGW-w64 runtime and winpthreads (linked statically)",
                      f"mingw-w64-common {versions['mingw-w64-common']}", chosen, licences)
    gcc = read(GCC)
    title = "GCC's libstdc++ and libgcc (linked statically)"
    out += [title, "-" * len(title), "",
            f"From the copyright file of Debian's gcc-mingw-w64-base {versions['gcc-mingw-w64-base']}:", ""]
    out += block(gcc, "GCC is Copyright (C)", "Free Software Foundation, Inc.") + [""]
    out += block(gcc, "The following runtime libraries are licensed", "Runtime Library Exception (included in this file):")
    out += ["", " - libgcc", " - libstdc++-v3", "",
            "The text of the GNU General Public License version 3 is at https://www.gnu.org/licenses/gpl-3.0.txt", ""]
    out += block(gcc, "GCC RUNTIME LIBRARY EXCEPTION", "requirements of the license of GCC.") + [""]
    # The templates libstdc++ compiles into a program keep these notices in
    # its headers, which Debian's file does not repeat.
    out += [f"From libstdc++'s headers (bits/stl_algo.h) in Debian's g++-mingw-w64-x86-64-posix "
            f"{versions['g++-mingw-w64-x86-64-posix']}:", ""]
    header = read(LIBSTDCXX_HEADER)
    notice = lambda start: [re.sub(r"^ \*( |$)", "", line)
                            for line in block(header, start, "without express or implied warranty.")]
    return out + notice(" * Copyright (c) 1994") + [""] + notice(" * Copyright (c) 1996") + [""]


def main():
    versions = {}
    for package in PACKAGES:
        got = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
        versions[package] = got.stdout if got.returncode == 0 else None
    check = sys.argv[1:] == ["--check"]
    if check:
        kept = read(os.path.join(HERE, OUTPUTS[0]))
        recorded = dict(re.findall(r"Debian's ([a-z0-9+.-]+) (\S+?)[.:]?\n", kept))
        differ = [p for p in PACKAGES if versions[p] != recorded.get(p)]
        if differ:
            print("notices.py: this machine has " + ", ".join(f"{p} {versions[p] or '(none)'}" for p in differ) +
                  ", the notices are from " + ", ".join(f"{p} {recorded.get(p)}" for p in differ) +
                  "; nothing to compare")
            sys.exit(77)
    elif sys.argv[1:]:
        sys.exit(__doc__)
    elif None in versions.values():
        fail("needs " + ", ".join(p for p in PACKAGES if versions[p] is None) + " installed")

    page_chosen, page_licences, page_references = select(EMSCRIPTEN, EMSCRIPTEN_PARTS)
    emscripten = f"emscripten {versions['emscripten']}"
    heading = "Third-party notices of textcipher"
    notices = [heading, "=" * len(heading), "",
               "textcipher is released under the MIT licence (LICENSE.txt). Its Windows programs and its",
               "page contain parts of other software, whose licences ask that the notices below go with",
               "them. They are taken from the copyright files of the Debian packages they are built with;",
               "the paths name files in those packages' sources.", ""]
    title = "textcipher.exe and textcipher-cli.exe"
    notices += [title, "=" * len(title), ""] + windows_parts(versions)
    title = "textcipher.html"
    notices += [title, "=" * len(title), "",
                "Emscripten is available under the MIT licence (Expat) and the University of Illinois/NCSA",
                "Open Source License; textcipher takes it under the MIT licence.", ""]
    notices += debian_part("Emscripten's JavaScript runtime and its C and C++ libraries", emscripten,
                           page_chosen, page_licences)

    copyright = page_copyright(page_chosen, page_licences, page_references, emscripten)
    page = page_notice(page_chosen, page_licences)
    texts = ["\n".join(notices).rstrip("\n") + "\n", copyright, page]
    if check:
        stale = [name for name, text in zip(OUTPUTS, texts) if read(os.path.join(HERE, name)) != text]
        if stale:
            fail(", ".join(stale) + " differ from what this machine's copyright files give: "
                 "run packaging/notices.py and look at git diff")
        print("notices.py: " + ", ".join(OUTPUTS) + " are what this machine's copyright files give")
        return
    for name, text in zip(OUTPUTS, texts):
        open(os.path.join(HERE, name), "w", encoding="utf-8").write(text)


def page_copyright(chosen, licences, references, source):
    """The .deb's copyright paragraphs of the page: the page with every
    holder and licence of what it holds, then each licence's text but the
    Expat licence, which the file's own paragraph gives; a licence Debian
    keeps in /usr/share/common-licenses is named there, as Debian does."""
    holders = ["2026 the textcipher authors"]
    expressions, names, texts = ["Expat"], ["Expat"], {}
    comment = [f"The page holds textcipher's own code and, from Debian's {source}, Emscripten's",
               "JavaScript runtime and compiled parts of its C and C++ libraries (musl, libc++,",
               "libc++abi, compiler-rt, dlmalloc); the licences by the paths of Emscripten's sources:"]
    for shipped, fields in chosen:
        # Debian's file says "None" for the public domain, and repeats a
        # field's name in one paragraph.
        holders += [h for h in lines_of(fields, "Copyright")
                    if h not in holders and not h.startswith("None") and h != "Copyright:"]
        expression, *text = fields["License"]
        if expression not in expressions:
            expressions.append(expression)
        if any(text):
            texts.setdefault(expression, text)
        comment.append(f" {shipped[0]}{' and others' if len(shipped) > 1 else ''}: {expression}")
        for name in licence_names(expression):
            if name not in names:
                names.append(name)
    out = ["Files: usr/share/textcipher/textcipher.html", "Copyright: " + holders[0]]
    out += [" " + h for h in holders[1:]]
    out += ["License: " + ", and ".join(expressions)]
    out += ["Comment:"] + indent(comment) + [""]
    for name in names[1:]:
        text = licences.get(name, texts.get(name))
        if text is None:
            fail(f"no text of the licence {name}")
        if name in references:
            text = [f"On Debian systems the full text of the licence is in {references[name]}."]
        out += ["License: " + name] + indent(text) + [""]
    for expression, text in texts.items():
        if expression not in names:
            out += ["License: " + expression] + indent(text) + [""]
    return "\n".join(out).rstrip("\n") + "\n"


def page_notice(chosen, licences):
    """The comment at the top of the page. The MIT licence asks its notice
    in every copy, and the page is one file that may be copied alone: the
    holders of its MIT-licensed parts and the licence's text are in it; the
    other parts' notices are in the notices that come with it."""
    holders = []
    for shipped, fields in chosen:
        if "Expat" in licence_names(fields["License"][0]):
            holders += [h for h in lines_of(fields, "Copyright") if h not in holders]
    out = ["textcipher: copyright the textcipher authors, under the MIT licence.",
           "",
           "This page holds Emscripten's JavaScript runtime and compiled parts of its C and C++",
           "libraries: musl and Emscripten's own code under the MIT licence (below, with their",
           "holders), libc++, libc++abi and compiler-rt under the Apache License 2.0 with LLVM",
           "exceptions, dlmalloc in the public domain, and parts of musl under BSD and ISC",
           "licences. Their notices are in THIRD-PARTY-NOTICES.txt beside the page in the zip",
           "and the MSI, and in /usr/share/doc/textcipher/copyright in the Debian package.",
           "",
           "Copyright the textcipher authors"]
    out += ["Copyright " + h for h in holders]
    out += [""] + [line.rstrip() for line in licences["Expat"]]
    text = "\n".join(out) + "\n"
    if "--" in text:
        fail("the page's notice would end its comment early")
    return text


if __name__ == "__main__":
    main()
