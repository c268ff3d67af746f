#!/usr/bin/python3
"""Converts every file of a folder with a change table on a Dask cluster.

    convert_corpus.py DIR OUTDIR --table TABLE [--scheduler ADDRESS]
                      [--workers N] [-u] [--limit N]

Each file DIR/NAME becomes OUTDIR/NAME, byte for byte what
``velora -t TABLE -d OUTDIR DIR/*`` writes: every file is one run of the
table, from a fresh state. Without --scheduler the files are converted by
a LocalCluster of N worker processes on this machine (by default one per
core); with it, by the workers of the Dask cluster at ADDRESS, which must
see DIR and OUTDIR under the same paths (a shared file system) and have
the velora package installed.

A file that cannot be converted is reported with its name and the other
files go on; the exit status is then 1.
"""

import argparse
import os
import sys

import dask
import dask.bag
from distributed import Client, LocalCluster

import velora


def convert_one(source, outdir, table, limit):
    """Converts one file into OUTDIR; None on success, else why it failed."""
    destination = os.path.join(outdir, os.path.basename(source))
    if os.path.islink(destination) or (os.path.exists(destination) and not os.path.isfile(destination)):
        return f"{destination}: not a regular file; outputs are written only into the folder itself"
    try:
        table.convert_file(source, destination, limit=limit)
    except (velora.ProcessingError, OSError, ValueError) as error:
        return f"{source}: {error}"
    return None


def convert_corpus(client, files, outdir, table, limit=None):
    """Converts `files` on the cluster of `client`; the list of failures."""
    # The table travels to each worker once, as one piece of the graph.
    shared_table = dask.delayed(table, traverse=False)
    bag = dask.bag.from_sequence(files, npartitions=max(1, min(len(files), 4 * worker_count(client))))
    return [failure for failure in bag.map(convert_one, outdir, shared_table, limit).compute() if failure]


def worker_count(client):
    return max(1, len(client.scheduler_info().get("workers", {})))


def arguments():
    parser = argparse.ArgumentParser(description="Converts every file of DIR into OUTDIR on a Dask cluster.")
    parser.add_argument("dir", help="the folder of input files")
    parser.add_argument("outdir", help="the folder of outputs (made when missing)")
    parser.add_argument("--table", required=True, help="the change table")
    parser.add_argument("--scheduler", help="the address of a running Dask scheduler")
    parser.add_argument("--workers", type=int, default=os.cpu_count(), help="worker processes of the local cluster")
    parser.add_argument("-u", "--utf8", action="store_true", help="process the input as UTF-8")
    parser.add_argument("--limit", type=int, help="stop a file's run after N million units of work")
    return parser.parse_args()


def main():
    options = arguments()
    try:
        table = velora.Table.from_file(options.table, utf8=options.utf8)
    except (OSError, velora.TableError) as error:
        print(f"convert_corpus: {error}", file=sys.stderr)
        return 2
    files = sorted(entry.path for entry in os.scandir(options.dir) if entry.is_file())
    os.makedirs(options.outdir, exist_ok=True)
    if options.scheduler:
        with Client(options.scheduler) as client:
            failures = convert_corpus(client, files, options.outdir, table, options.limit)
    else:
        with LocalCluster(n_workers=options.workers, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            failures = convert_corpus(client, files, options.outdir, table, options.limit)
    for failure in failures:
        print(f"convert_corpus: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
