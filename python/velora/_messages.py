"""The engine's messages as texts: the catalogue's templates filled in
with a report's argument, as the engine formats them itself."""

from __future__ import annotations

import ctypes

from ._catalogue import MESSAGES


class _TextCharText(ctypes.Structure):
    _fields_ = [("first", ctypes.c_char_p), ("character", ctypes.c_char), ("second", ctypes.c_char_p)]


def decoded(raw: bytes | None) -> str:
    """An engine text as str (8-bit texts that are no UTF-8 show as U+FFFD)."""
    return raw.decode("utf-8", "replace") if raw else ""


def cleaned(text: str) -> str:
    """A message text without the line feeds and blanks around it."""
    return text.rstrip("\n ").lstrip("\n")


def _expand(template: str, texts: list[str], number: int = 0, character: str = " ") -> str:
    """Fills in %s (the texts in order), %ld, %c and %% as the engine does."""
    out = []
    next_text = 0
    i = 0
    while i < len(template):
        c = template[i]
        following = template[i + 1 : i + 3]
        if c != "%":
            out.append(c)
        elif following.startswith("%"):
            out.append("%")
            i += 1
        elif following.startswith("s"):
            out.append(texts[next_text] if next_text < len(texts) else "")
            next_text += 1
            i += 1
        elif following.startswith("c"):
            out.append(character)
            i += 1
        elif following == "ld":
            out.append(str(number))
            i += 2
        else:
            out.append("%")
        i += 1
    return "".join(out)


def format_message(number: int, argument: int) -> str:
    """The text of message `number` with its argument as the engine passes it."""
    if not 0 <= number < len(MESSAGES):
        return f"message {number}"
    kind, _error, template = MESSAGES[number]
    if kind == "TwoTexts":
        pair = (ctypes.c_char_p * 2).from_address(argument) if argument else None
        return _expand(template, [decoded(pair[0]), decoded(pair[1])] if pair else [])
    if kind == "TextCharText":
        record = _TextCharText.from_address(argument) if argument else None
        if not record:
            return _expand(template, [])
        return _expand(
            template,
            [decoded(record.first), decoded(record.second)],
            character=record.character.decode("latin-1"),
        )
    if kind == "Text":
        return _expand(template, [decoded(ctypes.string_at(argument)) if argument else ""])
    if kind == "Number":
        return _expand(template, [], number=ctypes.c_int32(argument).value)
    return _expand(template, [])


def is_error(number: int) -> bool:
    """Whether message `number` is an error (else a notice); an unknown
    number counts as an error."""
    return MESSAGES[number][1] if 0 <= number < len(MESSAGES) else True


# The message box hook gets formatted texts only; a message without an
# argument is known by its text. The table is made when first needed, as
# few programs ever see such a message.
_numbers_of_plain_texts: dict[str, int] | None = None


def number_of_plain_text(text: str) -> int | None:
    """The number of the message without an argument whose text is `text`
    (cleaned), or None."""
    global _numbers_of_plain_texts
    if _numbers_of_plain_texts is None:
        _numbers_of_plain_texts = {
            cleaned(_expand(template, [])): number
            for number, (kind, _error, template) in enumerate(MESSAGES)
            if kind == "None"
        }
    return _numbers_of_plain_texts.get(text)
