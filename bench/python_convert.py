"""The benchmark's Python rows: a file converted whole with Table.convert
and the result written, the input mapped into memory (as docs/python.md
advises for a large file) or, with --read, read into a bytes object; with
--file, Table.convert_file does it in pieces instead.

    python3 bench/python_convert.py [--read | --file] TABLE INPUT OUTPUT
"""

import mmap
import sys

import velora

arguments = sys.argv[1:]
mode = arguments.pop(0) if arguments[0].startswith("--") else "--map"
table_path, input_path, output_path = arguments
table = velora.Table.from_file(table_path)
if mode == "--file":
    table.convert_file(input_path, output_path)
else:
    with open(input_path, "rb") as source:
        if mode == "--read":
            result = table.convert(source.read())
        else:
            with mmap.mmap(source.fileno(), 0, access=mmap.ACCESS_READ) as data:
                result = table.convert(data)
    with open(output_path, "wb") as destination:
        destination.write(result)
