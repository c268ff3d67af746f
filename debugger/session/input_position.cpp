#include "session/input_position.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// File bytes [from, from + bytes.size()) in the engine's form, with the
// file offset of the byte each form byte comes from.
struct EngineForm {
  QByteArray bytes;
  std::vector<qint64> offsets;
};

EngineForm engineFormOf(const QByteArray &bytes, qint64 from, bool textMode) {
  EngineForm form;
  form.bytes.reserve(bytes.size() + bytes.size() / 16);
  form.offsets.reserve(std::size_t(form.bytes.capacity()));
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (textMode && (byte == 0 || byte == 13)) {
      continue;
    }
    if (byte == (textMode ? 10 : 13)) {
      form.bytes += "\r\n";
      form.offsets.push_back(from + i);
    } else {
      form.bytes += char(byte);
    }
    form.offsets.push_back(from + i);
  }
  return form;
}

// Form ends k (the text would be form[k - length, k)) whose last byte
// lies in the last piece read, latest first.
std::vector<qsizetype> endsHolding(const EngineForm &form, const QByteArray &text,
                                   qint64 lastReadStart, bool atFormEnd) {
  std::vector<qsizetype> ends;
  const qsizetype length = text.size();
  const qsizetype lowest = atFormEnd ? form.bytes.size() : length;
  for (qsizetype k = form.bytes.size(); k >= std::max(length, lowest); --k) {
    if (k > 0 && form.offsets[std::size_t(k - 1)] < lastReadStart) {
      break;
    }
    if (std::memcmp(form.bytes.constData() + k - length, text.constData(), std::size_t(length)) ==
        0) {
      ends.push_back(k);
    }
  }
  return ends;
}

} // namespace

std::optional<InputSpan> InputPosition::locate(const QByteArray &engineText, int matchedBytes,
                                               qint64 readEnd, qint64 lastReadStart,
                                               bool lastPieceTaken, bool textMode,
                                               const FileReader &read) {
  if (matchedBytes < 0 || matchedBytes > engineText.size() || readEnd < 0) {
    return std::nullopt;
  }
  if (engineText.isEmpty()) {
    // Nothing held (an endfile match): the engine stands at the input's end.
    return lastPieceTaken ? std::optional<InputSpan>(InputSpan{readEnd, readEnd, false})
                          : std::nullopt;
  }
  lastReadStart = std::clamp<qint64>(lastReadStart, 0, readEnd);
  // The file bytes that can make the text: a form byte or two from each,
  // besides the bytes the engine drops.
  for (qint64 reach = 2 * engineText.size() + 4096;; reach *= 4) {
    const qint64 from = std::max<qint64>(0, lastReadStart - reach);
    const QByteArray bytes = read(from, readEnd - from);
    if (bytes.size() != readEnd - from) {
      return std::nullopt;
    }
    const EngineForm form = engineFormOf(bytes, from, textMode);
    const std::vector<qsizetype> ends =
        endsHolding(form, engineText, lastReadStart, lastPieceTaken);
    if (ends.empty()) {
      if (from == 0 || form.bytes.size() >= 4 * engineText.size() + 8192) {
        return std::nullopt; // not for want of bytes: the text is no place of the file
      }
      continue;
    }
    const qsizetype first = ends.front() - engineText.size();
    const auto after = [&form](qsizetype k) { return form.offsets[std::size_t(k - 1)] + 1; };
    InputSpan span{};
    span.matchStart = form.offsets[std::size_t(first)];
    // A CR LF whose LF begins the match: its CR belongs to the same line end.
    if (textMode && engineText.startsWith("\r\n") && span.matchStart > from &&
        bytes[qsizetype(span.matchStart - from - 1)] == '\r') {
      --span.matchStart;
    }
    span.matchEnd = matchedBytes > 0 ? after(first + matchedBytes) : span.matchStart;
    span.uncertain = ends.size() > 1;
    return span;
  }
}
