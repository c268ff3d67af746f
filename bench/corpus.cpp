// Makes the benchmark's inputs and rule lists, the same bytes on every
// machine: a fixed-seed generator and no locale or library randomness.
//
//   corpus greek BYTES    UTF-8 text: Greek and Latin words, punctuation, lines
//   corpus ascii BYTES    ASCII text: Latin words, punctuation, lines
//   corpus rules          the Greek-to-Latin rules, one "search<TAB>replacement" a line
//   corpus bigtable N     a change table of N three-letter changes
//   corpus bigrun N       a UTF-8 change table of N changes of two to five Greek letters
//   corpus errors N       a change table of N lines, each with one unrecognized keyword
//   corpus badwords N W   a change table of N lines of W unrecognized keywords each
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// SplitMix64: small, fast and the same everywhere.
struct Random {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
  bool chance(unsigned percent) { return below(100) < percent; }
};

std::string utf8(uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// Greek letters with their Latin forms. Consonants and plain vowels are
// lower case; the capital of each is the code point 0x20 below (for the
// accented vowels, the table's own capital).
struct Letter {
  uint32_t small;
  uint32_t capital;
  const char *latin;
  const char *latinInSyllable; // the vowel's form after a consonant
};

const Letter kConsonants[] = {
    {0x3B2, 0x392, "v", nullptr},  {0x3B3, 0x393, "g", nullptr},  {0x3B4, 0x394, "d", nullptr},
    {0x3B6, 0x396, "z", nullptr},  {0x3B8, 0x398, "th", nullptr}, {0x3BA, 0x39A, "k", nullptr},
    {0x3BB, 0x39B, "l", nullptr},  {0x3BC, 0x39C, "m", nullptr},  {0x3BD, 0x39D, "n", nullptr},
    {0x3BE, 0x39E, "x", nullptr},  {0x3C0, 0x3A0, "p", nullptr},  {0x3C1, 0x3A1, "r", nullptr},
    {0x3C3, 0x3A3, "s", nullptr},  {0x3C4, 0x3A4, "t", nullptr},  {0x3C6, 0x3A6, "f", nullptr},
    {0x3C7, 0x3A7, "ch", nullptr}, {0x3C8, 0x3A8, "ps", nullptr},
};

const Letter kVowels[] = {
    {0x3B1, 0x391, "a", "a"},  {0x3B5, 0x395, "e", "e"},  {0x3B7, 0x397, "i", "ee"},
    {0x3B9, 0x399, "i", "i"},  {0x3BF, 0x39F, "o", "o"},  {0x3C5, 0x3A5, "y", "u"},
    {0x3C9, 0x3A9, "o", "oo"}, {0x3AC, 0x386, "a", "A"},  {0x3AD, 0x388, "e", "E"},
    {0x3AE, 0x389, "i", "EE"}, {0x3AF, 0x38A, "i", "I"},  {0x3CC, 0x38C, "o", "O"},
    {0x3CD, 0x38E, "y", "U"},  {0x3CE, 0x38F, "o", "OO"},
};
constexpr size_t kPlainVowels = 7; // the first seven carry no accent

// Vowel pairs read as one sound. Their second letters never begin a rule
// of two or more letters, and every longer rule begins with a consonant,
// so applying the rules one after another, longest first and consonant
// rules before vowel pairs of the same length, gives the same text as one
// longest-match pass (which is what sed needs).
struct Pair {
  uint32_t first, second;
  const char *latin;
};
const Pair kPairs[] = {
    {0x3B1, 0x3B9, "e"},  {0x3B5, 0x3B9, "i"},  {0x3BF, 0x3B9, "i"},  {0x3BF, 0x3C5, "u"},
    {0x3B1, 0x3C5, "av"}, {0x3B5, 0x3C5, "ev"}, {0x3B7, 0x3C5, "iv"}, {0x3B1, 0x3AF, "e"},
    {0x3B5, 0x3AF, "i"},  {0x3BF, 0x3AF, "i"},  {0x3BF, 0x3CD, "u"},  {0x3B1, 0x3CD, "av"},
    {0x3B5, 0x3CD, "ev"},
};

void printRules() {
  auto rule = [](const std::string &search, const std::string &replacement) {
    std::printf("%s\t%s\n", search.c_str(), replacement.c_str());
  };
  // A consonant before ου: one syllable.
  for (const Letter &c : kConsonants)
    rule(utf8(c.small) + utf8(0x3BF) + utf8(0x3C5), std::string(c.latin) + "u");
  for (const Letter &c : kConsonants)
    for (size_t v = 0; v < kPlainVowels; ++v)
      rule(utf8(c.small) + utf8(kVowels[v].small),
           std::string(c.latin) + kVowels[v].latinInSyllable);
  for (const Pair &p : kPairs)
    rule(utf8(p.first) + utf8(p.second), p.latin);
  for (const Letter &c : kConsonants)
    rule(utf8(c.small), c.latin);
  for (const Letter &v : kVowels)
    rule(utf8(v.small), v.latin);
  rule(utf8(0x3C2), "s"); // final sigma
  for (const Letter &c : kConsonants) {
    std::string latin = c.latin;
    latin[0] = static_cast<char>(latin[0] - 32);
    rule(utf8(c.capital), latin);
  }
  for (const Letter &v : kVowels) {
    std::string latin = v.latin;
    latin[0] = static_cast<char>(latin[0] - 32);
    rule(utf8(v.capital), latin);
  }
}

const char *const kLatinSyllables[] = {
    "the", "an", "in", "er", "on", "at", "en", "es", "or", "te", "of", "ed", "is", "it",
    "al",  "ar", "st", "to", "nt", "ng", "se", "ha", "as", "ou", "io", "le", "ve", "co",
    "me",  "de", "hi", "ri", "ro", "ic", "ne", "ea", "ra", "ce", "li", "ch", "ll", "be",
    "ma",  "si", "om", "ur", "ca", "el", "ta", "la", "ns", "di", "fo", "ho", "pe", "ec",
    "pr",  "no", "ct", "us", "ac", "ot", "il", "tr", "ly", "nc", "et", "ut", "ss", "so",
    "rs",  "un", "lo", "wa", "ge", "ie", "wh", "ee", "wi", "em", "ad", "ol", "rt", "po",
    "we",  "na", "ul", "ni", "ts", "mo", "ow", "pa", "im", "mi", "ai", "sh", "ir", "su",
};
const char kPunctuation[] = ",.;:!?";

std::string latinWord(Random &r) {
  std::string word;
  const size_t syllables = 1 + r.below(4);
  for (size_t i = 0; i < syllables; ++i)
    word += kLatinSyllables[r.below(sizeof kLatinSyllables / sizeof kLatinSyllables[0])];
  if (r.chance(12))
    word[0] = static_cast<char>(word[0] - 32);
  return word;
}

std::string greekWord(Random &r) {
  std::string word;
  const size_t syllables = 1 + r.below(4);
  const bool capital = r.chance(12);
  for (size_t i = 0; i < syllables; ++i) {
    const Letter &c = kConsonants[r.below(sizeof kConsonants / sizeof kConsonants[0])];
    if (!r.chance(15))
      word += utf8(i == 0 && capital ? c.capital : c.small);
    if (r.chance(25)) {
      const Pair &p = kPairs[r.below(sizeof kPairs / sizeof kPairs[0])];
      word += utf8(p.first) + utf8(p.second);
    } else {
      const size_t v =
          r.chance(20) ? r.below(sizeof kVowels / sizeof kVowels[0]) : r.below(kPlainVowels);
      word += utf8(word.empty() && capital ? kVowels[v].capital : kVowels[v].small);
    }
  }
  if (r.chance(30))
    word += utf8(0x3C2);
  return word;
}

// Words separated by blanks, now and then punctuation, lines of up to
// about 72 bytes, until `bytes` are written. Every line ends with \n.
void printText(size_t bytes, bool greek) {
  Random r{greek ? 0x5EED0001u : 0x5EED0002u};
  std::string out;
  out.reserve(1 << 20);
  size_t written = 0;
  size_t lineLength = 0;
  while (written + out.size() < bytes) {
    const std::string word = greek && r.chance(70) ? greekWord(r) : latinWord(r);
    if (lineLength > 0) {
      if (lineLength + word.size() > 72) {
        out += '\n';
        lineLength = 0;
      } else {
        out += ' ';
        ++lineLength;
      }
    }
    out += word;
    lineLength += word.size();
    if (r.chance(10)) {
      out += kPunctuation[r.below(sizeof kPunctuation - 1)];
      ++lineLength;
    }
    if (out.size() >= (1 << 20) - 256) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      written += out.size();
      out.clear();
    }
  }
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
}

// N changes 'abc' > 'ABC' over distinct three-letter words.
void printBigTable(int count) {
  std::printf("c %d changes of three letters each\n", count);
  for (int i = 0; i < count; ++i) {
    const char a = static_cast<char>('a' + i / 676 % 26);
    const char b = static_cast<char>('a' + i / 26 % 26);
    const char c = static_cast<char>('a' + i % 26);
    std::printf("'%c%c%c' > '%c%c%c'\n", a, b, c, a - 32, b - 32, c - 32);
  }
}

void printErrorTable(int lines) {
  for (int i = 0; i < lines; ++i)
    std::printf("'a' > bogus\n");
}

void printBadWords(int lines, int words) {
  for (int i = 0; i < lines; ++i) {
    for (int w = 0; w < words; ++w)
      std::fputs(w + 1 < words ? "z " : "z\n", stdout);
  }
}

// The Latin form of a small Greek letter of the text, null for another.
const char *latinOf(uint32_t code) {
  for (const Letter &c : kConsonants)
    if (c.small == code)
      return c.latin;
  for (const Letter &v : kVowels)
    if (v.small == code)
      return v.latin;
  return code == 0x3C2 ? "s" : nullptr;
}

// N distinct changes in one group, each two to five small Greek letters
// taken from words made as the Greek text makes them (so that most of them
// occur in it), to their Latin forms.
void printBigRun(int count) {
  Random r{0x5EED0003u};
  std::printf("c %d changes of two to five Greek letters each\nbegin > utf8\n", count);
  std::set<std::string> seen;
  while (static_cast<int>(seen.size()) < count) {
    std::vector<uint32_t> letters;
    const std::string word = greekWord(r);
    for (size_t i = 0; i + 1 < word.size(); i += 2) {
      const uint32_t code = (static_cast<uint32_t>(word[i] & 0x1F) << 6) | (word[i + 1] & 0x3F);
      if (latinOf(code))
        letters.push_back(code);
    }
    if (letters.size() < 2)
      continue;
    const size_t length = std::min(letters.size(), 2 + r.below(4));
    const size_t from = r.below(letters.size() - length + 1);
    std::string search, latin;
    for (size_t k = from; k < from + length; ++k) {
      search += utf8(letters[k]);
      latin += latinOf(letters[k]);
    }
    if (!seen.insert(search).second)
      continue;
    std::printf("'%s' > '%s'\n", search.c_str(), latin.c_str());
  }
}

int usage() {
  std::fputs("usage: corpus greek|ascii BYTES | rules | bigtable N | bigrun N | errors N | "
             "badwords N W\n",
             stderr);
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 3 && (!std::strcmp(argv[1], "greek") || !std::strcmp(argv[1], "ascii"))) {
    printText(std::strtoull(argv[2], nullptr, 10), argv[1][0] == 'g');
  } else if (argc == 2 && !std::strcmp(argv[1], "rules")) {
    printRules();
  } else if (argc == 3 && !std::strcmp(argv[1], "bigtable")) {
    printBigTable(std::atoi(argv[2]));
  } else if (argc == 3 && !std::strcmp(argv[1], "bigrun")) {
    printBigRun(std::atoi(argv[2]));
  } else if (argc == 3 && !std::strcmp(argv[1], "errors")) {
    printErrorTable(std::atoi(argv[2]));
  } else if (argc == 4 && !std::strcmp(argv[1], "badwords")) {
    printBadWords(std::atoi(argv[2]), std::atoi(argv[3]));
  } else {
    return usage();
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
