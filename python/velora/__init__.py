"""velora: run Velora change tables from Python.

A change table is a small program of ``search > replacement`` rules in
groups, with stores, switches and defines, that transliterates, converts
encodings and cleans up text. This package runs tables through the Velora
engine (the shared library libvelora.so.1, by its C interface) and gives
the very bytes the ``velora`` tool writes:

    >>> import velora
    >>> table = velora.Table("'a' > 'b'")
    >>> table.convert("abc")
    'bbc'

- ``Table(source, utf8=False)`` and ``Table.from_file(path)`` compile a
  table; a table with errors raises TableError, whose ``errors`` are
  ``(line, column, text)``.
- ``table.convert(data)`` converts str (as UTF-8) or bytes;
  ``table.convert_file(src, dst)`` and ``table.convert_stream(r, w)`` work
  in pieces, at flat memory, on inputs of any size. All take
  ``progress=`` (called with the share of the input read) and ``limit=``
  (millions of units of work, as the tool's ``--limit``).
- A table that fails while processing raises ProcessingError with the
  engine's message ``number`` and ``text``; other messages of the engine
  become VeloraWarnings.
- A Table works on several threads at once, without the GIL, and pickles,
  so multiprocessing, Dask and Spark can send it to their workers.

``python3 -m velora -t TABLE [INPUT]`` runs a table as the tool does.
"""

from ._errors import LimitError, ProcessingError, TableError, VeloraError, VeloraWarning
from ._table import Table
from ._version import __version__

__all__ = [
    "LimitError",
    "ProcessingError",
    "Table",
    "TableError",
    "VeloraError",
    "VeloraWarning",
    "__version__",
]

# The public classes show as velora's own in help() and in tracebacks.
for _public in (LimitError, ProcessingError, Table, TableError, VeloraError, VeloraWarning):
    _public.__module__ = __name__
del _public
