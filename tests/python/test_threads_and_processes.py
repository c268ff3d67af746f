"""One Table on several threads at once, pickled into other processes, and
a big input through convert_file at flat memory."""

import concurrent.futures
import multiprocessing
import pickle

import pytest
import velora

from conftest import EXAMPLES, SANITIZED, run_python

GREEK = EXAMPLES / "greek-latin"


def greek_inputs(count):
    """`count` different inputs made of the example's text."""
    text = (GREEK / "input.txt").read_bytes()
    return [text * (200 + 37 * i) for i in range(count)]


def test_threads_give_the_bytes_of_one_thread():
    table = velora.Table.from_file(GREEK / "greek-latin.vlt")
    inputs = greek_inputs(8)
    alone = [table.convert(data) for data in inputs]
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        for _ in range(3):
            assert list(pool.map(table.convert, inputs)) == alone


def test_a_pickled_table_converts_in_other_processes():
    table = velora.Table.from_file(GREEK / "greek-latin.vlt")
    copy = pickle.loads(pickle.dumps(table))
    assert (copy.source, copy.utf8, copy.name) == (table.source, table.utf8, table.name)
    inputs = greek_inputs(4)
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        assert pool.map(table.convert, inputs) == [table.convert(data) for data in inputs]


@pytest.mark.parametrize("error", [
    velora.TableError([(1, 5, "Unrecognized keyword")], "t.vlt"),
    velora.ProcessingError(50, "FATAL ERROR!"),
    velora.LimitError(110, 3, 7),
])
def test_errors_pickle_whole(error):
    copy = pickle.loads(pickle.dumps(error))
    assert type(copy) is type(error) and str(copy) == str(error) and vars(copy) == vars(error)


# Converts a file in a process of its own and prints its peak resident
# memory in KiB (VmHWM: getrusage's figure would include the memory of the
# process it was forked from).
MEASURE = """
import sys, velora
source, destination = sys.argv[1:3]
velora.Table("'a' > 'b'\\n").convert_file(source, destination)
with open("/proc/self/status") as status:
    print(next(line.split()[1] for line in status if line.startswith("VmHWM:")))
"""


@pytest.mark.skipif(SANITIZED, reason="the sanitizers' shadow memory and quarantine swell memory")
def test_a_big_file_converts_at_flat_memory(tmp_path):
    source, destination = tmp_path / "big.txt", tmp_path / "out.txt"
    line = b"a quick brown fox jumps over the lazy dog again and again\n"
    with open(source, "wb") as file:
        block = line * (1 << 14)
        for _ in range((128 << 20) // len(block)):
            file.write(block)
    result = run_python(["-c", MEASURE, source, destination], check=True)
    peak_mib = int(result.stdout) / 1024
    assert peak_mib < 50, f"peak resident memory {peak_mib:.1f} MiB for a 128 MiB input"
    assert destination.stat().st_size == source.stat().st_size
    with open(destination, "rb") as out:
        assert out.read(len(line)) == line.replace(b"a", b"b")
    source.unlink()
    destination.unlink()
