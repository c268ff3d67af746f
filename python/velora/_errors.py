"""The exceptions and the warning category of the velora package."""

from __future__ import annotations


class VeloraError(Exception):
    """Base class of the errors velora raises."""


class TableError(VeloraError):
    """A change table that does not compile.

    ``errors`` lists every compile error as ``(line, column, text)``, the
    line and column counted from 1, as ``velora --check`` shows them; the
    message shows the first.
    """

    def __init__(self, errors: list[tuple[int, int, str]], table_name: str = "<table>") -> None:
        self.errors = list(errors)
        self.table_name = table_name
        super().__init__(self._describe())

    def _describe(self) -> str:
        if not self.errors:
            return f"{self.table_name}: the table was not loaded"
        line, column, text = self.errors[0]
        place = f"{line}:{column}: " if line > 0 else ""
        more = len(self.errors) - 1
        rest = f" (and {more} more error{'s' if more > 1 else ''})" if more else ""
        return f"{self.table_name}:{place}{text}{rest}"

    def __reduce__(self):
        return (type(self), (self.errors, self.table_name))


class ProcessingError(VeloraError):
    """A table that failed while processing its input.

    ``number`` is the number of the engine's message in its catalogue (the
    number the C interface's error callback receives) and ``text`` its text.
    """

    def __init__(self, number: int, text: str) -> None:
        self.number = number
        self.text = text
        super().__init__(text)

    def __reduce__(self):
        return (type(self), (self.number, self.text))


class LimitError(ProcessingError):
    """A run stopped by ``limit=`` after that many million units of work.

    ``line`` is the table line it was working on; ``number`` is the number
    of the engine's message that the stopped call reported.
    """

    def __init__(self, number: int, line: int, limit: int) -> None:
        self.line = line
        self.limit = limit
        super().__init__(
            number,
            f"stopped at table line {line} after {limit} million units of work "
            f"without finishing (limit={limit})",
        )

    def __reduce__(self):
        return (type(self), (self.number, self.line, self.limit))


class VeloraWarning(UserWarning):
    """A notice of the engine: a warning of a table load, or a message of a
    run that went on (such as "Storage overflow of store x")."""
