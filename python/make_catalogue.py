"""Writes velora/_catalogue.py, the engine's message catalogue for Python,
from the engine's own list of messages (engine/base/messages.def), so that
the two can never disagree.

    make_catalogue.py MESSAGES_DEF OUTPUT
"""

import ast
import re
import sys

ENTRY = re.compile(r'^VEL_MESSAGE\((\d+),\s*(\w+),\s*(\w+),\s*(Error|Notice),\s*(".*")\)\s*$')


def read_entries(path):
    entries = []
    with open(path, encoding="utf-8") as definitions:
        for line in definitions:
            match = ENTRY.match(line)
            if not match:
                continue
            number, _name, kind, message_class, literal = match.groups()
            if int(number) != len(entries):
                raise SystemExit(f"{path}: message {number} is out of order")
            entries.append((kind, message_class == "Error", ast.literal_eval(literal)))
    if not entries:
        raise SystemExit(f"{path}: no messages found")
    return entries


def main():
    source, output = sys.argv[1:3]
    lines = [
        '"""The engine\'s message catalogue, made from the engine\'s list of messages."""',
        "",
        "# Per message number: the kind of its argument, whether it is an error",
        "# (else a notice), and its printf-style text.",
        "MESSAGES: tuple[tuple[str, bool, str], ...] = (",
    ]
    lines += [f"    ({kind!r}, {error!r}, {text!r})," for kind, error, text in read_entries(source)]
    lines += [")", ""]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
