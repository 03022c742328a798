#!/usr/bin/env python3
"""Damages MLIR bytecode files for the reader tests.

  damage.py truncate IN OUT SIZE
      Keeps the first SIZE bytes (a negative SIZE drops that many at the end).
  damage.py swap-properties IN OUT ENTRY LAYOUT I J
      In entry ENTRY of the properties section, whose fields are encoded as
      LAYOUT says (one letter per field: R a required attribute, O an
      optional one), exchanges the attributes of fields I and J.
  damage.py copy-property IN OUT ENTRY LAYOUT I J
      Makes field J of entry ENTRY refer to the attribute of field I.
  damage.py set-property IN OUT ENTRY LAYOUT I INDEX
      Makes field I of entry ENTRY refer to attribute number INDEX.
  damage.py replace-string IN OUT OLD NEW
      Replaces the string OLD of the string section by NEW (which may be
      empty): every attribute spelled with OLD now reads NEW, also where the
      text parser would not accept it.
  damage.py reverse-inner-sym-fields IN OUT
      Reverses the list of properties of every brell inner symbol written
      with its own list (not a single public name), so that the file lists
      its fields out of order.
  damage.py sweep TOOL IN MODE [SECTION...]
      Runs TOOL on every damaged variant of IN (MODE truncate: every prefix
      that still holds the magic number; MODE flip: every byte after the
      header inverted in turn, or only the bytes of the given sections) and
      fails unless each run ends with an error diagnostic and exit code 1 (or,
      for a flip, reads the file normally). Prints "<n> variants rejected"
      when all are.
"""

import subprocess
import sys
import tempfile

MAGIC = b"ML\xefR"
STRING_SECTION = 0
DIALECT_SECTION = 1
ATTR_TYPE_SECTION = 2
ATTR_TYPE_OFFSET_SECTION = 3
PROPERTIES_SECTION = 8
ALIGNMENT_BYTE = 0xCB
# The brell dialect's kind code of an inner symbol with a list of properties.
BRELL_INNER_SYM_LIST = 2


def read_varint(data, pos):
    """Reads one of the bytecode's prefix varints: (value, next position)."""
    first = data[pos]
    if first == 0:
        return int.from_bytes(data[pos + 1:pos + 9], "little"), pos + 9
    size = (first & -first).bit_length()
    value = int.from_bytes(data[pos:pos + size], "little") >> size
    return value, pos + size


def encode_varint(value):
    for size in range(1, 9):
        if value < 1 << (7 * size):
            return ((value << size) | (1 << (size - 1))).to_bytes(
                size, "little")
    return b"\x00" + value.to_bytes(8, "little")


def header_end(data):
    if not data.startswith(MAGIC):
        sys.exit("not a bytecode file")
    _, pos = read_varint(data, len(MAGIC))  # version
    return data.index(b"\x00", pos) + 1  # producer string


def section_headers(data):
    """Yields (id, alignment or None, start, end) of each section."""
    pos = header_end(data)
    while pos < len(data):
        code = data[pos]
        length, pos = read_varint(data, pos + 1)
        alignment = None
        if code & 0x80:
            alignment, pos = read_varint(data, pos)
            while pos % alignment:
                pos += 1
        yield code & 0x7F, alignment, pos, pos + length
        pos += length


def sections(data):
    """Yields (id, start, end) of each section's contents."""
    for section, _, start, end in section_headers(data):
        yield section, start, end


def split_file(data):
    """The header and a dictionary of [alignment, contents] by section id,
    in file order."""
    return data[:header_end(data)], {
        section: [alignment, data[start:end]]
        for section, alignment, start, end in section_headers(data)}


def join_file(header, parts):
    """The inverse of split_file, with the padding of aligned sections
    recomputed for their new places."""
    out = bytearray(header)
    for section, (alignment, contents) in parts.items():
        out.append(section | (0x80 if alignment else 0))
        out += encode_varint(len(contents))
        if alignment:
            out += encode_varint(alignment)
            while len(out) % alignment:
                out.append(ALIGNMENT_BYTE)
        out += contents
    return bytes(out)


def read_strings(contents):
    """The strings of a string section: a count, the sizes (last string
    first, each with its terminating null), then the data at the end."""
    count, pos = read_varint(contents, 0)
    strings, end = [], len(contents)
    for _ in range(count):
        size, pos = read_varint(contents, pos)
        strings.append(contents[end - size:end - 1])
        end -= size
    strings.reverse()
    return strings


def write_strings(strings):
    return (encode_varint(len(strings)) +
            b"".join(encode_varint(len(s) + 1) for s in reversed(strings)) +
            b"".join(s + b"\0" for s in strings))


def dialect_names(contents, strings):
    """The names of the dialects in the dialect section, by index."""
    count, pos = read_varint(contents, 0)
    names = []
    for _ in range(count):
        value, pos = read_varint(contents, pos)
        names.append(strings[value >> 1])
        if value & 1:  # a nested section with the dialect's version
            length, pos = read_varint(contents, pos + 1)
            pos += length
    return names


def attribute_entries(offsets, dialects):
    """Yields (dialect name, has a custom encoding, start, end) of each
    attribute in the attribute section, from the offset section."""
    count, pos = read_varint(offsets, 0)
    _, pos = read_varint(offsets, pos)  # the number of types
    offset = 0
    while count:
        dialect, pos = read_varint(offsets, pos)
        entries, pos = read_varint(offsets, pos)
        for _ in range(entries):
            value, pos = read_varint(offsets, pos)
            yield dialects[dialect], value & 1, offset, offset + (value >> 1)
            offset += value >> 1
        count -= entries


def rewrite_properties(data, entry, fn):
    """Replaces the fields of one properties entry by fn(fields)."""
    for section, start, end in sections(data):
        if section != PROPERTIES_SECTION:
            continue
        count, pos = read_varint(data, start)
        if entry >= count:
            sys.exit("no properties entry %d" % entry)
        for _ in range(entry):
            size, pos = read_varint(data, pos)
            pos += size
        size, body = read_varint(data, pos)
        fields, field_pos = [], body
        while field_pos < body + size:
            value, field_pos = read_varint(data, field_pos)
            fields.append(value)
        new_body = b"".join(encode_varint(v) for v in fn(fields))
        new_entry = encode_varint(len(new_body)) + new_body
        new_section = (data[start:pos] + new_entry +
                       data[body + size:end])
        # The section keeps its place; only its length may change.
        section_start = start
        while True:
            section_start -= 1
            if data[section_start] & 0x7F == PROPERTIES_SECTION:
                try:
                    length, after = read_varint(data, section_start + 1)
                except IndexError:
                    continue
                if after == start and length == end - start:
                    break
        return (data[:section_start + 1] + encode_varint(len(new_section)) +
                new_section + data[end:])
    sys.exit("no properties section")


def attribute_of(fields, layout, i):
    value = fields[i]
    if layout[i] == "R":
        return value
    if not value & 1:
        sys.exit("optional field %d is absent" % i)
    return value >> 1


def encode_attribute(layout, i, index):
    return index if layout[i] == "R" else (index << 1) | 1


def swap_properties(data, entry, layout, i, j):
    def fn(fields):
        a = attribute_of(fields, layout, i)
        b = attribute_of(fields, layout, j)
        fields[i] = encode_attribute(layout, i, b)
        fields[j] = encode_attribute(layout, j, a)
        return fields
    return rewrite_properties(data, entry, fn)


def copy_property(data, entry, layout, i, j):
    def fn(fields):
        fields[j] = encode_attribute(layout, j, attribute_of(fields, layout, i))
        return fields
    return rewrite_properties(data, entry, fn)


def set_property(data, entry, layout, i, index):
    def fn(fields):
        fields[i] = encode_attribute(layout, i, index)
        return fields
    return rewrite_properties(data, entry, fn)


def replace_string(data, old, new):
    header, parts = split_file(data)
    contents = parts[STRING_SECTION][1]
    strings = read_strings(contents)
    if old not in strings:
        sys.exit("no string %r" % old)
    parts[STRING_SECTION][1] = write_strings(
        [new if s == old else s for s in strings])
    return join_file(header, parts)


def reverse_inner_sym_fields(data):
    header, parts = split_file(data)
    strings = read_strings(parts[STRING_SECTION][1])
    dialects = dialect_names(parts[DIALECT_SECTION][1], strings)
    contents = bytearray(parts[ATTR_TYPE_SECTION][1])
    changed = 0
    for dialect, custom, start, end in attribute_entries(
            parts[ATTR_TYPE_OFFSET_SECTION][1], dialects):
        if dialect != b"brell" or not custom:
            continue
        kind, pos = read_varint(contents, start)
        if kind != BRELL_INNER_SYM_LIST:
            continue
        # The count, then one attribute index per property: reversing the
        # encoded indices keeps the entry's size.
        count, pos = read_varint(contents, pos)
        fields = []
        for _ in range(count):
            _, next_pos = read_varint(contents, pos)
            fields.append(bytes(contents[pos:next_pos]))
            pos = next_pos
        contents[pos - sum(map(len, fields)):pos] = b"".join(reversed(fields))
        changed += 1
    if not changed:
        sys.exit("no inner symbol with a list of properties")
    parts[ATTR_TYPE_SECTION][1] = bytes(contents)
    return join_file(header, parts)


def sweep(tool, data, mode, section_ids):
    if mode == "truncate":
        variants = [data[:size] for size in range(len(MAGIC), len(data))]
    elif mode == "flip":
        if section_ids:
            positions = [i for section, start, end in sections(data)
                         if section in section_ids for i in range(start, end)]
        else:
            positions = range(header_end(data), len(data))
        variants = [data[:i] + bytes([data[i] ^ 0xFF]) + data[i + 1:]
                    for i in positions]
    else:
        sys.exit("unknown sweep mode " + mode)
    failures = 0
    with tempfile.NamedTemporaryFile(suffix=".mlirbc") as f:
        for index, variant in enumerate(variants):
            f.seek(0)
            f.truncate()
            f.write(variant)
            f.flush()
            result = subprocess.run([tool, f.name], capture_output=True)
            stderr = result.stderr.decode(errors="replace")
            if result.returncode == 1 and "error:" in stderr:
                continue
            # A flipped byte may leave a file that still reads (a changed
            # name or number); it must then have been read, verified and
            # printed normally.
            if mode == "flip" and result.returncode == 0 and not stderr:
                continue
            failures += 1
            print("variant %d: exit code %d\n%s" %
                  (index, result.returncode, stderr[-2000:]))
    if failures:
        print("%d of %d variants not rejected cleanly" %
              (failures, len(variants)))
        return 1
    print("%d variants rejected" % len(variants))
    return 0


def main(argv):
    command = argv[1]
    if command == "sweep":
        with open(argv[3], "rb") as f:
            return sweep(argv[2], f.read(), argv[4],
                         [int(section) for section in argv[5:]])
    with open(argv[2], "rb") as f:
        data = f.read()
    if command == "truncate":
        size = int(argv[4])
        result = data[:size]
    elif command == "swap-properties":
        result = swap_properties(data, int(argv[4]), argv[5], int(argv[6]),
                                 int(argv[7]))
    elif command == "copy-property":
        result = copy_property(data, int(argv[4]), argv[5], int(argv[6]),
                               int(argv[7]))
    elif command == "set-property":
        result = set_property(data, int(argv[4]), argv[5], int(argv[6]),
                              int(argv[7]))
    elif command == "replace-string":
        result = replace_string(data, argv[4].encode(), argv[5].encode())
    elif command == "reverse-inner-sym-fields":
        result = reverse_inner_sym_fields(data)
    else:
        sys.exit("unknown command " + command)
    with open(argv[3], "wb") as f:
        f.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
