"""Reads a file, converts it whole with the Python package velora's
Table.convert and writes the result: the benchmark's Python row.

    python3 bench/python_convert.py TABLE INPUT OUTPUT
"""

import sys

import velora

table_path, input_path, output_path = sys.argv[1:]
table = velora.Table.from_file(table_path)
with open(input_path, "rb") as source:
    data = source.read()
with open(output_path, "wb") as destination:
    destination.write(table.convert(data))
