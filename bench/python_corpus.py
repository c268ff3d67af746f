"""Converts files with the Python package velora on a number of threads,
one Table shared by all: the benchmark's corpus through Python.

    python3 bench/python_corpus.py TABLE OUTDIR THREADS FILE...
    python3 bench/python_corpus.py --compare TABLE OUTDIR FILE...

With --compare it times the conversions inside one process, on 1 thread
and on 8, best of three each, and prints both and their ratio: the figure
without the start of Python and the load of the table, which the
whole-process rows include.
"""

import os
import sys
import time
from concurrent.futures import ThreadPoolExecutor

import velora


def convert_all(table, outdir, threads, files):
    os.makedirs(outdir, exist_ok=True)

    def convert(path):
        table.convert_file(path, os.path.join(outdir, os.path.basename(path)))

    with ThreadPoolExecutor(threads) as pool:
        list(pool.map(convert, files))


def best_seconds(table, outdir, threads, files):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        convert_all(table, outdir, threads, files)
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    if sys.argv[1] == "--compare":
        table_path, outdir, *files = sys.argv[2:]
        table = velora.Table.from_file(table_path)
        one = best_seconds(table, outdir, 1, files)
        eight = best_seconds(table, outdir, 8, files)
        print(f"python in one process: 1 thread {one:.3f} s, 8 threads {eight:.3f} s, "
              f"{one / eight:.2f} × as fast")
        return
    table_path, outdir, threads, *files = sys.argv[1:]
    convert_all(velora.Table.from_file(table_path), outdir, int(threads), files)


if __name__ == "__main__":
    main()
