#!/usr/bin/env python3
"""Writes the character-set tables of a build whose C library converts the
sets otherwise than glibc (WebAssembly): each set's bytes and characters as
the host's glibc iconv converts them, asked of it one sequence at a time,
and the names glibc knows, with whether each holds ASCII as itself.
Usage: make-tables.py GCONV_MODULES_DIR PAGE_CHARSETS OUT"""
import ctypes
import glob
import os
import re
import sys

libc = ctypes.CDLL("libc.so.6", use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
libc.iconv_close.argtypes = [ctypes.c_void_p]
FAILED = ctypes.c_size_t(-1).value

# The sets carried beside those the page offers (PAGE_CHARSETS, by the names
# the page gives them), by the name glibc's tables give them. ISO-2022-JP is
# made from EUC-JP's two-byte part, and UTF-8 needs none.
FIRST, LAST = ["ANSI_X3.4-1968"], ["GB18030"]
# Sets whose four-byte sequences are numbered in order (GB18030): read by
# runs of numbers and characters in the Basic Multilingual Plane, and as
# U+10000 onwards from 0x90 0x30 0x81 0x30.
FOUR_BYTE = {"GB18030"}
# Names glibc has built in, beside those of its modules.
BUILT_IN = ["UTF-8", "UTF8", "ISO-10646/UTF8/", "ISO-10646/UTF-8/", "ISO-IR-193", "OSF05010001", "UCS-2",
            "UCS-2LE", "UCS-2BE", "UNICODELITTLE", "UNICODEBIG", "UCS-4", "UCS-4LE", "UCS-4BE", "UTF-16",
            "UTF-16LE", "UTF-16BE", "UTF-32", "UTF-32LE", "UTF-32BE", "UTF-7", "UTF-7-IMAP", "WCHAR_T",
            "INTERNAL", "ISO-10646", "ISO-10646/UCS2/", "ISO-10646/UCS4/", "10646-1:1993", "10646-1:1993/UCS4/",
            "ANSI_X3.4-1968", "ASCII", "US-ASCII", "ISO646-US", "US", "IBM367", "CP367", "CSASCII", "OSF00010020",
            "ISO-IR-6", "ANSI_X3.4-1986", "ISO_646.IRV:1991", "UCS4", "UCS2", "UTF16", "UTF32", "UTF7",
            "UTF-16//", "UCS-4//"]


class Converter:
    def __init__(self, to, source):
        self.cd = libc.iconv_open(to.encode(), source.encode())
        if self.cd in (None, FAILED):
            raise LookupError(f"{source} to {to}")

    def __call__(self, data):
        """The whole of data converted, or None."""
        libc.iconv(self.cd, None, None, None, None)
        inbuf = ctypes.create_string_buffer(data, len(data))
        out = ctypes.create_string_buffer(64 + 8 * len(data))
        inp, outp = ctypes.c_void_p(ctypes.addressof(inbuf)), ctypes.c_void_p(ctypes.addressof(out))
        inleft, outleft = ctypes.c_size_t(len(data)), ctypes.c_size_t(len(out))
        result = libc.iconv(self.cd, ctypes.byref(inp), ctypes.byref(inleft), ctypes.byref(outp), ctypes.byref(outleft))
        if result == FAILED or result != 0 or inleft.value != 0:
            return None
        if libc.iconv(self.cd, None, None, ctypes.byref(outp), ctypes.byref(outleft)) == FAILED:
            return None
        return out.raw[:len(out) - outleft.value]


def array(declaration, entries):
    """A constexpr array's lines: declaration[] = { entries };"""
    return [f"{declaration}[] = {{", *entries, "};"]


def code_points(utf8):
    return [ord(c) for c in utf8.decode("utf-8")]


def decode_table(name, longest=3):
    """Every byte sequence of one character: its key (length << 24 | bytes)
    and the character; a lead that alone is incomplete is followed on."""
    decode = Converter("UTF-8", name)
    table = {}

    def walk(prefix):
        for byte in range(256):
            sequence = prefix + bytes([byte])
            result = decode(sequence)
            if result is not None:
                points = code_points(result)
                if len(points) == 1:
                    table[sequence] = points[0]
            elif len(sequence) < longest and incomplete(sequence):
                walk(sequence)

    def incomplete(sequence):
        libc.iconv(decode.cd, None, None, None, None)
        inbuf = ctypes.create_string_buffer(sequence, len(sequence))
        out = ctypes.create_string_buffer(64)
        inp, outp = ctypes.c_void_p(ctypes.addressof(inbuf)), ctypes.c_void_p(ctypes.addressof(out))
        inleft, outleft = ctypes.c_size_t(len(sequence)), ctypes.c_size_t(64)
        result = libc.iconv(decode.cd, ctypes.byref(inp), ctypes.byref(inleft), ctypes.byref(outp), ctypes.byref(outleft))
        return result == FAILED and ctypes.get_errno() == 22  # EINVAL: cut short

    walk(b"")
    return table


def encode_table(name, decoded):
    """How glibc writes each character of the Basic Multilingual Plane, and
    those beyond it that a sequence reads as."""
    encode = Converter(name, "UTF-8")
    table = {}
    beyond = sorted({point for point in decoded.values() if point >= 0x10000})
    for point in list(range(0xD800)) + list(range(0xE000, 0x10000)) + beyond:
        result = encode(chr(point).encode("utf-8"))
        if result:
            table[point] = result
    return table


def held(name, decoded):
    """The characters glibc keeps back after reading them, in case a mark
    follows that it joins them with (CP1255, CP1258): it writes nothing for
    them until the next character or the end."""
    decode = Converter("UTF-8", name)
    kept = set()
    for sequence, point in decoded.items():
        libc.iconv(decode.cd, None, None, None, None)
        inbuf = ctypes.create_string_buffer(sequence, len(sequence))
        out = ctypes.create_string_buffer(64)
        inp, outp = ctypes.c_void_p(ctypes.addressof(inbuf)), ctypes.c_void_p(ctypes.addressof(out))
        inleft, outleft = ctypes.c_size_t(len(sequence)), ctypes.c_size_t(64)
        libc.iconv(decode.cd, ctypes.byref(inp), ctypes.byref(inleft), ctypes.byref(outp), ctypes.byref(outleft))
        if outleft.value == 64:
            kept.add(point)
    return kept


def compositions(name, decoded, kept):
    """A character kept back and a mark after it that glibc reads as one
    character, over and over: (first, mark, joined)."""
    if not kept:
        return []
    decode = Converter("UTF-8", name)
    singles = {sequence: point for sequence, point in decoded.items() if len(sequence) == 1}
    joined = {}
    bases = [(sequence, point) for sequence, point in singles.items() if point in kept]
    while bases:
        found = []
        for sequence, point in bases:
            for mark_sequence, mark in singles.items():
                result = decode(sequence + mark_sequence)
                if result is not None and len(code_points(result)) == 1 and (point, mark) not in joined:
                    joined[(point, mark)] = code_points(result)[0]
                    found.append((sequence + mark_sequence, code_points(result)[0]))
        bases = found
    return sorted((first, mark, result) for (first, mark), result in joined.items())


def four_byte(number, first=0x81):
    number, fourth = divmod(number, 10)
    number, third = divmod(number, 126)
    lead, second = divmod(number, 10)
    return bytes([first + lead, 0x30 + second, 0x81 + third, 0x30 + fourth])


def four_byte_runs(name):
    """(first number, first character, length) of the runs in which the
    four-byte sequences below 0x85 read as consecutive characters."""
    decode = Converter("UTF-8", name)
    runs = []
    for number in range(4 * 10 * 126 * 10):
        result = decode(four_byte(number))
        if result is None:
            continue
        (point,) = code_points(result)
        if runs and runs[-1][0] + runs[-1][2] == number and runs[-1][1] + runs[-1][2] == point:
            runs[-1][2] += 1
        else:
            runs.append([number, point, 1])
    encode = Converter(name, "UTF-8")
    for point in list(range(0x10000, 0x110000, 997)) + [0x10FFFF]:
        if encode(chr(point).encode("utf-8")) != four_byte(point - 0x10000, 0x90):
            sys.exit(f"make-tables.py: {name} writes U+{point:X} otherwise than by its number")
        if decode(four_byte(point - 0x10000, 0x90)) != chr(point).encode("utf-8"):
            sys.exit(f"make-tables.py: {name} reads U+{point:X} otherwise than by its number")
    return runs


def key(sequence):
    return len(sequence) << 24 | int.from_bytes(sequence, "big")


def names(directory):
    """Every name glibc's modules and built-in sets answer to, and the set
    each alias stands for."""
    aliases, modules = {}, set()
    for path in [os.path.join(directory, "gconv-modules")] + sorted(glob.glob(os.path.join(directory, "gconv-modules.d", "*.conf"))):
        if not os.path.exists(path):
            continue
        for line in open(path, encoding="utf-8", errors="replace"):
            fields = line.split("#", 1)[0].split()
            if len(fields) >= 3 and fields[0] == "alias":
                aliases[fields[1].rstrip("/")] = fields[2].rstrip("/")
            elif len(fields) >= 3 and fields[0] == "module":
                for field in fields[1:3]:
                    if field != "INTERNAL":
                        modules.add(field.rstrip("/"))
    return aliases, modules


def holds_ascii(name):
    ascii_bytes = bytes(range(0x20, 0x7F))
    try:
        return Converter(name, "UTF-8")(ascii_bytes) == ascii_bytes and Converter("UTF-8", name)(ascii_bytes) == ascii_bytes
    except LookupError:
        return None


def cpp_name(name):
    return re.sub(r"[^A-Za-z0-9]", "", name.title())


def rows(decoded):
    """The sequences by all but their last byte: per prefix, the points of
    the last bytes from the least to the greatest it takes (0xFFFF for
    none)."""
    by_prefix = {}
    for sequence, point in decoded.items():
        by_prefix.setdefault(sequence[:-1], {})[sequence[-1]] = point if point < 0xFFFF else 0xFFFF
    result = []
    for prefix in sorted(by_prefix, key=lambda p: (len(p), p)):
        last = by_prefix[prefix]
        first, end = min(last), max(last) + 1
        result.append((prefix, first, [last.get(b, 0xFFFF) for b in range(first, end)]))
    return result


def exceptions(decoded, encoded, runs):
    """Where glibc writes a character otherwise than as the least sequence
    that reads as it, else by the four-byte runs: the sequence it writes, or
    none (0)."""
    inverse = {}
    for sequence, point in decoded.items():
        if point not in inverse or key(sequence) < key(inverse[point]):
            inverse[point] = sequence
    for number, first, length in runs:
        for point in range(first, first + length):
            inverse.setdefault(point, four_byte(number + point - first))
    changes = {}
    for point in set(inverse) | set(encoded):
        wanted = encoded.get(point)
        if inverse.get(point) != wanted:
            if wanted and len(wanted) > 3:
                sys.exit(f"make-tables.py: U+{point:X} is written as four bytes out of their order")
            changes[point] = key(wanted) if wanted else 0
    return sorted(changes.items())


def main():
    directory, page_charsets, out = sys.argv[1:]
    aliases, modules = names(directory)
    offered = [line.strip().upper() for line in open(page_charsets, encoding="ascii")
               if line.strip() and not line.startswith("#")]
    lines = ["// Written by make-tables.py from the host's glibc iconv; not to be edited.", "",
             "namespace textcipher::tables {", ""]
    carried = []
    for name in FIRST + [aliases.get(name, name) for name in offered] + LAST:
        decoded = decode_table(name, 2 if name in FOUR_BYTE else 3)
        encoded = encode_table(name, decoded)
        runs = four_byte_runs(name) if name in FOUR_BYTE else []
        kept = held(name, decoded)
        joins = compositions(name, decoded, kept)
        identifier = cpp_name(name)
        row_names = []
        for index, (prefix, first, points) in enumerate(rows(decoded)):
            row = f"{identifier}Row{index}"
            lines.append(f"constexpr std::uint16_t {row}[] = {{")
            for start in range(0, len(points), 16):
                lines.append("    " + " ".join(f"0x{p:04X}," for p in points[start:start + 16]))
            lines.append("};")
            row_names.append(f"    {{0x{key(prefix):08X}, 0x{first:02X}, {row}}},")
        lines += array(f"constexpr TRow {identifier}Rows", row_names)
        changes = exceptions(decoded, encoded, runs)
        wide = sorted((key(sequence), point) for sequence, point in decoded.items() if point >= 0xFFFF)
        if wide:
            lines += array(f"constexpr TDecoding {identifier}Wide", [f"    {{0x{k:08X}, 0x{p:X}}}," for k, p in wide])
        if runs:
            lines += array(f"constexpr TRun {identifier}Runs", [f"    {{{n}, 0x{p:04X}, {length}}}," for n, p, length in runs])
        if changes:
            lines += array(f"constexpr TEncoding {identifier}Exceptions", [f"    {{0x{p:X}, 0x{k:08X}}}," for p, k in changes])
        if kept:
            lines += array(f"constexpr std::uint16_t {identifier}Held", [f"    0x{p:04X}," for p in sorted(kept)])
            lines += array(f"constexpr TComposition {identifier}Compositions", [f"    {{0x{a:04X}, 0x{b:04X}, 0x{c:04X}}}," for a, b, c in joins])
        lines.append("")
        extra = [f"{identifier}Exceptions" if changes else "{}"]
        extra += [f"{identifier}Held", f"{identifier}Compositions"] if kept else ["{}", "{}"]
        extra += [f"{identifier}Wide"] if wide else ["{}"]
        extra += [f"{identifier}Runs"] if runs else ["{}"]
        carried.append((name, identifier, ", ".join(extra)))
    lines += array("constexpr TTableSet TableSets", [f'    {{"{name}", {identifier}Rows, {extra}}},' for name, identifier, extra in carried])
    lines.append("")
    # Every name, by what glibc makes of it: a carried set (the name it
    # stands for), or known without holding ASCII as itself.
    candidates = sorted(set(aliases) | modules | set(BUILT_IN))
    carried_names = {name for name, _, _ in carried} | {"ISO-2022-JP", "UTF-8"}
    utf8 = {"UTF-8", "UTF8", "ISO-10646/UTF8/", "ISO-10646/UTF-8/", "ISO-IR-193", "OSF05010001"}
    standing, unusable = [], []
    for candidate in candidates:
        target = "UTF-8" if candidate in utf8 else aliases.get(candidate, candidate)
        usable = holds_ascii(candidate)
        if usable is None:
            continue
        if not usable:
            unusable.append(candidate)
        elif target in carried_names:
            standing.append((candidate, target))
    lines.append("// Each name glibc gives a carried set, and the set.")
    lines += array("constexpr TAlias Aliases", [f'    {{"{alias}", "{target}"}},' for alias, target in standing])
    lines.append("")
    lines.append("// Names glibc knows as sets that do not hold ASCII as the same single bytes.")
    lines += array("constexpr std::string_view WithoutAscii", [f'    "{name}",' for name in unusable])
    lines.append("")
    lines.append("}  // namespace textcipher::tables")
    open(out, "w", encoding="ascii").write("\n".join(lines) + "\n")


main()
