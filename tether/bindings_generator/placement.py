"""Places the fields of a struct on the wire.

Fields go in declaration order, each at the lowest free offset after the
8-byte header that is aligned to its own alignment; a bool takes the lowest
free bit of the earliest byte already holding bools, or a new byte; a later
small field fills a hole left by an earlier alignment; the size is rounded up
to a multiple of 8.
"""

from tetherm_parser import SCALARS

HEADER_SIZE = 8


def width_and_alignment(t):
    if t.kind == "scalar":
        size = SCALARS[t.name]
        return (1, 1) if t.name == "bool" else (size, size)
    if t.kind in ("enum", "native_enum", "handle", "request"):
        return 4, 4
    if t.kind in ("interface", "associated"):
        # A handle or endpoint index and a version: two 4-byte words.
        return 8, 4
    if t.is_pointer():
        return 8, 8
    raise ValueError("no wire form for a %s" % t.kind)


def place(struct):
    used = []          # one flag per byte after the header
    bool_bytes = []    # [offset, bits used]

    def fits(offset, width):
        for b in range(offset, offset + width):
            idx = b - HEADER_SIZE
            if idx < len(used) and used[idx]:
                return False
        return True

    def claim(offset, width):
        end = offset + width - HEADER_SIZE
        while len(used) < end:
            used.append(False)
        for b in range(offset, offset + width):
            used[b - HEADER_SIZE] = True

    for field in struct.fields:
        if field.type.kind == "scalar" and field.type.name == "bool":
            slot = next((s for s in bool_bytes if s[1] < 8), None)
            if slot is not None:
                field.offset, field.bit = slot[0], slot[1]
                slot[1] += 1
                continue
        width, align = width_and_alignment(field.type)
        offset = HEADER_SIZE
        while not fits(offset, width):
            offset += align
        claim(offset, width)
        field.offset = offset
        if field.type.kind == "scalar" and field.type.name == "bool":
            field.bit = 0
            bool_bytes.append([offset, 1])
    end = HEADER_SIZE + len(used)
    struct.size = (end + 7) // 8 * 8
    return struct.size


def self_test():
    """The cases the rule names: alignment holes, bools sharing a byte and a
    later field filling a hole."""
    from tetherm_parser import Field, Struct, Type

    def s(*types):
        return Struct(None, "T", [Field("f%d" % i, Type("scalar", name=t)) for i, t in
                                  enumerate(types)], {})

    cases = [
        (s("int32", "int64", "int32"), [(8, None), (16, None), (12, None)], 24),
        (s("bool", "uint32", "bool", "bool"), [(8, 0), (12, None), (8, 1), (8, 2)], 16),
        (s("int64", "bool", "double", "int16", "int8"),
         [(8, None), (16, 0), (24, None), (18, None), (17, None)], 32),
        (s(), [], 8),
    ]
    for struct, expected, size in cases:
        got_size = place(struct)
        got = [(f.offset, f.bit) for f in struct.fields]
        assert got == expected and got_size == size, (got, got_size)
