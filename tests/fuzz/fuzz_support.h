// What the fuzz targets share: how one fuzz input splits into a table, a
// few control bytes and an input; the sizes drawn from those bytes; the
// checks on every channel through which the engine speaks (message
// callback, compile-error callback, message boxes); and the work budget
// that stops a runaway table through the progress callback, so that an
// endless loop in a table is not reported as a hang.
//
// A fuzz input reads: table text, a NUL, four control bytes (flags, then a
// 24-bit seed for the sizes), the input bytes. Missing parts are empty.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/compile_errors.h"
#include "table/report.h"
#include "velora.h"

namespace velfuzz {

// Stops the fuzzer with a finding that is not a sanitizer report.
[[noreturn]] inline void finding(const char *what, const std::string &detail = "") {
  std::fprintf(stderr, "==finding== %s %s\n", what, detail.c_str());
  std::abort();
}

inline void require(bool condition, const char *what, const std::string &detail = "") {
  if (!condition)
    finding(what, detail);
}

enum Flags : uint8_t {
  kFlagUtf8 = 1,         // VelSetUTF8Encoding(handle, 1) after the load
  kFlagEndWithMinus = 2, // the input filter ends the input with -1, not 0
  kFlagNested = 4,       // callbacks make calls from inside (nested_calls.h)
};

struct FuzzCase {
  std::string table;
  uint8_t flags = 0;
  uint32_t seed = 0;
  std::string input;
};

inline FuzzCase splitCase(const uint8_t *data, size_t size) {
  FuzzCase c;
  const auto *text = reinterpret_cast<const char *>(data);
  const auto *nul = static_cast<const char *>(std::memchr(text, 0, size));
  c.table.assign(text, nul ? nul - text : size);
  if (!nul)
    return c;
  size_t at = static_cast<size_t>(nul - text) + 1;
  uint8_t control[4] = {};
  for (int i = 0; i < 4 && at < size; ++i)
    control[i] = data[at++];
  c.flags = control[0];
  c.seed = control[1] | control[2] << 8 | control[3] << 16;
  c.input.assign(text + at, size - at);
  return c;
}

// Buffer and piece sizes drawn from the seed: mostly small, now and then
// a single byte, now and then large.
class Sizes {
public:
  explicit Sizes(uint32_t seed) : state_(seed * 2654435761u ^ 0x9E3779B9u) {}

  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  // A size from 1 to `largest`.
  int32_t pick(int32_t largest) {
    const uint32_t r = next();
    switch (r % 8) {
    case 0:
      return 1;
    case 1:
      return largest;
    case 2:
    case 3:
      return 1 + static_cast<int32_t>((r >> 3) % 16);
    default:
      return 1 + static_cast<int32_t>((r >> 3) % static_cast<uint32_t>(largest));
    }
  }

private:
  uint32_t state_;
};

// Every message a run reports, as number and formatted text.
struct Message {
  int number;
  std::string text;
  bool operator==(const Message &) const = default;
};

inline std::vector<Message> &messageLog() {
  static std::vector<Message> log;
  return log;
}

inline std::string describe(const std::vector<Message> &log) {
  std::string all;
  for (const Message &m : log)
    all += std::to_string(m.number) + ": " + m.text + "|";
  return all;
}

// The message callback: only catalogue numbers, `extra` always 0, and the
// callback word's address given. Text arguments are formatted here, so a
// bad pointer in one is caught by the sanitizers.
inline intptr_t recordMessage(uint16_t number, uint16_t extra, intptr_t argument, int32_t *data) {
  require(number < vel::kMessageCount, "message number outside the catalogue",
          std::to_string(number));
  require(extra == 0, "message with extra value", std::to_string(extra));
  require(data != nullptr, "message callback without its data word");
  // A runaway table may report at every step: past the first messages only
  // the numbers are kept, which is enough to compare runs and much cheaper.
  constexpr size_t kFormattedMessages = 1000;
  std::vector<Message> &log = messageLog();
  log.push_back({number, log.size() < kFormattedMessages ? vel::formatMessage(number, argument)
                                                         : std::string()});
  return 0;
}

// Message boxes (loading, and calls made before a handle has a callback)
// come with the engine's captions only. Each is answered OK.
inline int32_t checkMessageBox(const char *text, const char *caption, int32_t) {
  require(text != nullptr && caption != nullptr, "message box without text or caption");
  const std::string c = caption;
  require(c == "VEL - Velora" || c == "Velora" || c == "VEL.DLL", "message box caption", c);
  return VEL_IDOK;
}

inline bool isCompileErrorText(const char *text) {
  static const char *const kTexts[] = {
#define VEL_COMPILE_ERROR(id, text) text,
#include "compiler/compile_errors.def"
#undef VEL_COMPILE_ERROR
  };
  for (const char *known : kTexts)
    if (std::strcmp(text, known) == 0)
      return true;
  return false;
}

// The compile-error callback: a known text, a line counted from 1 and a
// column inside the 500-character line buffer.
inline int32_t checkCompileError(const char *text, int32_t line, int32_t column,
                                 const char *again) {
  require(text != nullptr && again == text, "compile error text pointers");
  require(isCompileErrorText(text), "compile error text not known", text);
  require(line >= 1 && line <= 32767, "compile error line", std::to_string(line));
  require(column >= 0 && column <= 501, "compile error column", std::to_string(column));
  return 0;
}

inline void installHooks() {
  static bool installed = false;
  if (!installed) {
    VelSetMessageBoxHandler(checkMessageBox);
    installed = true;
  }
}

// A load's result and handle agree: a handle for 0 and 1, none otherwise.
inline void checkLoad(int32_t result, TableHandle handle) {
  require(result == 0 || result == 1 || result == -1 || result == -2, "load result",
          std::to_string(result));
  require((result >= 0) == (handle != nullptr), "load result and handle disagree",
          std::to_string(result));
}

// The work budget of one run: the progress callback is called every
// kInterval units and stops the run after `calls` calls.
struct Budget {
  static constexpr int32_t kInterval = 1024;
  static inline int32_t calls = 64;
  static inline int32_t callsLeft = 0;
  static inline bool spent = false;

  static int32_t onProgress(TableHandle handle, int32_t) {
    require(handle != nullptr, "progress callback without handle");
    if (--callsLeft > 0)
      return 1;
    spent = true;
    return 0;
  }

  static void start(TableHandle handle, VelDebugCallback callback = onProgress) {
    callsLeft = calls;
    spent = false;
    require(VelSetProgressCallback(handle, callback, kInterval) == 0, "progress callback set-up");
  }
};

// Output beyond this is not collected: the run counts as stopped.
constexpr size_t kOutputLimit = 4u << 20;

} // namespace velfuzz
