"""One module as its difference from another, for the page: the two modules
share most of their bytes (the character sets' tables above all), further
apart than gzip's window reaches. A difference is the target's length, then
until it is whole: a run of the target's own bytes, and a copy from the base
(where it starts, from the end of the copy before, and its length), each
number in LEB128, a distance in zigzag form. page.js applies it."""


def _number(n):
    out = bytearray()
    while n >= 0x80:
        out.append(n & 0x7F | 0x80)
        n >>= 7
    out.append(n)
    return out


def encode(base, target, k=8):
    """The difference of target from base: greedily the longest copy of at
    least k bytes, where a copy goes on where the last one stopped if it can."""
    starts = {}
    for i in range(len(base) - k + 1):
        starts.setdefault(base[i:i + k], []).append(i)

    def common(i, j):
        n = 0
        while i + n < len(base) and j + n < len(target) and base[i + n] == target[j + n]:
            n += 1
        return n

    out = _number(len(target))
    own = bytearray()
    after = 0  # where the last copy ended in the base

    def put(start, length):
        nonlocal out, own, after
        distance = start - after
        out += _number(len(own)) + own + _number(2 * distance if distance >= 0 else -2 * distance - 1)
        out += _number(length)
        own = bytearray()
        after = start + length

    j = 0
    while j < len(target):
        # Where the last copy would go on, over the bytes of our own since.
        start = after + len(own)
        length = common(start, j) if start < len(base) else 0
        if length < k:
            length = 0
            for i in starts.get(target[j:j + k], [])[-64:]:
                n = common(i, j)
                if n > length:
                    length, start = n, i
        if length < k:
            own.append(target[j])
            j += 1
            continue
        put(start, length)
        j += length
    if own:
        put(after, 0)
    return bytes(out)


def apply(base, delta):
    """The target again, as page.js makes it."""
    at = 0

    def number():
        nonlocal at
        n = shift = 0
        while True:
            byte = delta[at]
            at += 1
            n |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return n

    size = number()
    out = bytearray()
    start = 0
    while len(out) < size:
        own = number()
        out += delta[at:at + own]
        at += own
        distance = number()
        start += -(distance + 1) // 2 if distance % 2 else distance // 2
        length = number()
        out += base[start:start + length]
        start += length
    return bytes(out)
