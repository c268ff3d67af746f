"""Converts files with the Python package velora on a number of threads,
one Table shared by all: the benchmark's corpus through Python.

    python3 bench/python_corpus.py TABLE OUTDIR THREADS FILE...
"""

import os
import sys
from concurrent.futures import ThreadPoolExecutor

import velora


def main():
    table_path, outdir, threads, *files = sys.argv[1:]
    table = velora.Table.from_file(table_path)
    os.makedirs(outdir, exist_ok=True)

    def convert(path):
        table.convert_file(path, os.path.join(outdir, os.path.basename(path)))

    with ThreadPoolExecutor(int(threads)) as pool:
        list(pool.map(convert, files))


if __name__ == "__main__":
    main()
