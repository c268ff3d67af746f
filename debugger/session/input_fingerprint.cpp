// InputFingerprint: a file's stamp and an FNV-1a hash of what was read.
#include "session/input_fingerprint.h"

#include <QFile>
#include <sys/stat.h>

namespace {

constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashStep = 1099511628211ull;

std::uint64_t hashed(std::uint64_t hash, const char *bytes, int count) {
  for (int i = 0; i < count; ++i) {
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kHashStep;
  }
  // The count too, so that a short read followed by a longer one differs
  // from one read of both.
  return (hash ^ static_cast<std::uint64_t>(count)) * kHashStep;
}

} // namespace

InputFingerprint::FileStamp InputFingerprint::stampOf(const QString &path) {
  struct stat status {};
  if (stat(QFile::encodeName(path).constData(), &status) != 0) {
    return {};
  }
  return {std::int64_t(status.st_size),
          std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

void InputFingerprint::begin(const QString &path) {
  stamp_ = stampOf(path);
  hashAfterRead_.clear();
  reads_ = 0;
  hash_ = kHashStart;
  again_ = false;
}

bool InputFingerprint::unchangedOnDisk(const QString &path) const {
  return stamp_.size >= 0 && stampOf(path) == stamp_;
}

void InputFingerprint::readAgain() {
  reads_ = 0;
  hash_ = kHashStart;
  again_ = true;
}

bool InputFingerprint::take(const char *bytes, int count) {
  hash_ = hashed(hash_, bytes, count);
  if (reads_ < hashAfterRead_.size()) {
    if (again_ && hashAfterRead_[reads_] != hash_) {
      return false;
    }
  } else {
    hashAfterRead_.push_back(hash_);
  }
  ++reads_;
  return true;
}

void InputFingerprint::keepFromHere() {
  hashAfterRead_.resize(reads_);
  again_ = false;
}
