#include "session/watch_queries.h"

#include "session/table_names.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cstring>

namespace {

// An engine answer in `buffer` as text. A store cut to fit the buffer may
// end inside a UTF-8 sequence; that broken tail is left out rather than
// showing the whole answer as single bytes.
QString fromEngine(const char *buffer, uint32_t size) {
  const QByteArray bytes(buffer, qsizetype(strnlen(buffer, size)));
  QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = strict(bytes);
  if (!strict.hasError()) {
    return text;
  }
  if (uint32_t(bytes.size()) + 1 == size) {
    QStringDecoder tolerant(QStringDecoder::Utf8); // keeps an incomplete tail back
    text = tolerant(bytes);
    if (!tolerant.hasError()) {
      return text;
    }
  }
  return QString::fromLatin1(bytes);
}

// A store too long for the watch's buffer, asked for again in buffers
// sixteen times larger each time until it fits.
QString wholeStore(TableHandle handle, const QByteArray &name) {
  constexpr uint32_t kLargest = 16u << 20;
  QByteArray buffer;
  for (uint32_t size = 4096;; size *= 16) {
    buffer.fill('\0', size);
    const int32_t placed = VelQueryStore(handle, name.constData(), buffer.data(), size);
    if (placed != -1 || size >= kLargest) {
      return fromEngine(buffer.constData(), size);
    }
  }
}

// The name as the engine's query calls take it.
QByteArray toEngine(const QString &name) { return name.toUtf8(); }

} // namespace

QString EngineWatchQueries::activeGroups() {
  char buffer[kBufferSize] = {};
  VelGetActiveGroups(handle_, buffer, kBufferSize);
  return fromEngine(buffer, kBufferSize);
}

QString EngineWatchQueries::activeStore() {
  char buffer[kBufferSize] = {};
  VelGetActiveStore(handle_, buffer, kBufferSize);
  return fromEngine(buffer, kBufferSize);
}

std::optional<QString> EngineWatchQueries::storeContents(const QString &name) {
  const QByteArray engineName = toEngine(name);
  char buffer[kBufferSize] = {};
  const int32_t placed = VelQueryStore(handle_, engineName.constData(), buffer, kBufferSize);
  QString contents = placed == -1 && wholeStores_ ? wholeStore(handle_, engineName)
                                                  : fromEngine(buffer, kBufferSize);
  if (contents.isEmpty() && names_ != nullptr && !names_->hasStore(name)) {
    return std::nullopt;
  }
  if (textMode_) {
    contents.replace(u'\r', u'\n');
  }
  return contents;
}

std::optional<bool> EngineWatchQueries::switchIsSet(const QString &name) {
  const bool set = VelQuerySwitch(handle_, toEngine(name).constData()) == 1;
  if (!set && names_ != nullptr && !names_->hasSwitch(name)) {
    return std::nullopt;
  }
  return set;
}
