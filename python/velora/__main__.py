"""python3 -m velora: runs a change table over a file or standard input,
as the velora tool does, for a quick try of the package.

    python3 -m velora -t TABLE [-o OUTPUT] [-u] [--limit N] [INPUT]
"""

from __future__ import annotations

import argparse
import sys
import warnings
from contextlib import ExitStack

from ._errors import ProcessingError, TableError, VeloraWarning
from ._table import Table

EXIT_SUCCESS = 0
EXIT_TABLE_FAILED = 1
EXIT_USAGE = 2


def _arguments(argv: list[str] | None) -> argparse.Namespace:
    parser = argparse.ArgumentParser(
        prog="python3 -m velora",
        description="Runs the change table TABLE over INPUT (standard input when missing or -) "
        "and writes the result to OUTPUT (standard output when missing or -).",
    )
    parser.add_argument("-t", "--table", required=True, help="the change table")
    parser.add_argument("-o", "--output", default="-", help="the output file")
    parser.add_argument("-u", "--utf8", action="store_true", help="process the input as UTF-8")
    parser.add_argument("--limit", type=int, help="stop after N million units of work")
    parser.add_argument("input", nargs="?", default="-", help="the input file")
    return parser.parse_args(argv)


def _show_warning(message, category, filename, lineno, file=None, line=None) -> None:
    prefix = "velora: warning: " if issubclass(category, VeloraWarning) else ""
    sys.stderr.write(f"{prefix}{message}\n")


def main(argv: list[str] | None = None) -> int:
    arguments = _arguments(argv)
    warnings.showwarning = _show_warning
    try:
        table = Table.from_file(arguments.table, utf8=arguments.utf8)
    except OSError as error:
        print(f"velora: cannot read the change table {arguments.table!r}: {error.strerror}", file=sys.stderr)
        return EXIT_USAGE
    except TableError as error:
        for line, column, text in error.errors:
            print(f"{error.table_name}:{line}:{column}: error: {text}", file=sys.stderr)
        print(f"velora: {error.table_name}: the table was not loaded", file=sys.stderr)
        return EXIT_USAGE
    with table, ExitStack() as files:
        try:
            readable = sys.stdin.buffer if arguments.input == "-" else files.enter_context(open(arguments.input, "rb"))
            writable = (
                sys.stdout.buffer if arguments.output == "-" else files.enter_context(open(arguments.output, "wb"))
            )
        except OSError as error:
            print(f"velora: {error.filename}: {error.strerror}", file=sys.stderr)
            return EXIT_USAGE
        try:
            table.convert_stream(readable, writable, limit=arguments.limit)
        except ProcessingError as error:
            print(f"velora: {error.text}", file=sys.stderr)
            return EXIT_TABLE_FAILED
    return EXIT_SUCCESS


if __name__ == "__main__":
    sys.exit(main())
