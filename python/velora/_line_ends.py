"""The line-end style of text output, as the velora tool keeps it: a text
table's output has CR LF line ends when the first line end of its input
is CR LF, and LF line ends otherwise. Binary tables write bytes as they are.
"""

from __future__ import annotations


class LineEnds:
    """Turns a run's output into the input's line-end style.

    The style is known once the input's first line end has been seen (or
    given with `settle`). Output that comes before that is held back, up to
    HOLD_LIMIT bytes; beyond that the style is taken as LF so that memory
    stays flat, as the tool does.
    """

    HOLD_LIMIT = 65536

    def __init__(self, binary: bool) -> None:
        self._binary = binary
        self._crlf: bool | None = False if binary else None
        self._last_was_cr = False
        self._held: list[bytes] = []
        self._held_size = 0

    @property
    def known(self) -> bool:
        """Whether the style is settled."""
        return self._crlf is not None

    @property
    def keeps_line_ends(self) -> bool:
        """Whether output passes as it is: LF line ends (or a binary table)
        and nothing held back."""
        return self._crlf is False and not self._held

    def settle(self, crlf: bool) -> None:
        if self._crlf is None:
            self._crlf = crlf

    def observe(self, piece: bytes) -> None:
        """Input bytes in the order the run reads them."""
        if self._crlf is not None or not piece:
            return
        index = piece.find(b"\n")
        if index < 0:
            self._last_was_cr = piece[-1] == 13
            return
        self._crlf = piece[index - 1] == 13 if index > 0 else self._last_was_cr

    def output(self, data: bytes | memoryview) -> bytes | memoryview:
        """The bytes to write now for `data`, the run's next output (a view
        of output that passes as it is comes back as it is)."""
        if self._crlf is None:
            self._held.append(bytes(data))
            self._held_size += len(data)
            if self._held_size <= self.HOLD_LIMIT:
                return b""
            self._crlf = False
            data = b""
        if self._held:
            data = b"".join(self._held) + data
            self._held.clear()
            self._held_size = 0
        return bytes(data).replace(b"\n", b"\r\n") if self._crlf else data

    def finish(self) -> bytes:
        """What is still held back, once the input has ended."""
        self.settle(False)
        return self.output(b"")
