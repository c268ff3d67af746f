// Where a byte offset of a file falls in its text as the edit views show
// it (FileText): the number of characters that the file's first bytes
// make, line ends counted as the one '\n' they become.
#pragma once

#include "editor/file_text.h"

// The index in `form.text` of the character that begins at `byteOffset`
// of the file's bytes (encodeFileText of the form); the text's length for
// an offset at or past its end. An offset inside a character gives the
// character after it.
qsizetype characterAtByte(const FileText &form, qint64 byteOffset);
