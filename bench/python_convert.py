"""The benchmark's Python rows: reads a file, converts it whole with
Table.convert and writes the result; with --file, Table.convert_file does
it in pieces instead.

    python3 bench/python_convert.py [--file] TABLE INPUT OUTPUT
"""

import sys

import velora

arguments = sys.argv[1:]
in_pieces = arguments[0] == "--file"
table_path, input_path, output_path = arguments[1:] if in_pieces else arguments
table = velora.Table.from_file(table_path)
if in_pieces:
    table.convert_file(input_path, output_path)
else:
    with open(input_path, "rb") as source:
        data = source.read()
    with open(output_path, "wb") as destination:
        destination.write(table.convert(data))
