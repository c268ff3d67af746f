// The animate delay: its default, its range, and how the settings file and
// the Animate Delay dialog give it. A delay long enough to see each step;
// at most a minute, so that a mistyped value never leaves a run crawling.
#pragma once

#include <QString>
#include <optional>

class IniFile;

constexpr unsigned kDefaultAnimateDelay = 500; // milliseconds
constexpr unsigned kMaxAnimateDelay = 60000;

// A delay written as decimal digits alone (blanks around them allowed),
// within 0 to kMaxAnimateDelay; nothing for anything else.
std::optional<unsigned> parseAnimateDelay(const QString &text);

// The delay of the settings file; nothing when the key is missing or its
// value is out of range, in which case the default holds.
std::optional<unsigned> readAnimateDelay(const IniFile &settings);
// Writes the delay at exit, unless the file held a value that could not be
// used and the delay is still the default that replaced it: the user's
// text is then left as it stands rather than overwritten by a guess.
void writeAnimateDelay(IniFile &settings, unsigned delay, const std::optional<unsigned> &read);
