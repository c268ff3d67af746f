// Groups of plain changes are run with the state in locals; a host must
// see what it sees when every position goes the slow way: the same output
// in every piece, and at every progress callback the same line, input
// ahead and output held back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "executor/plain_run.h"
#include "run_support.h"
#include "table/engine_state.h"
#include "test_support.h"

namespace vel::test {
namespace {

// Runs a table both ways and compares what the host saw.
void expectSameBothWays(const std::string &table, const std::string &input, int32_t area,
                        int32_t interval) {
  SCOPED_TRACE(table + "output area " + std::to_string(area) + ", progress every " +
               std::to_string(interval));
  const ObservedRun fast = pullObserved(table, input, area, interval);
  setPlainRunsForTesting(false);
  const ObservedRun slow = pullObserved(table, input, area, interval);
  setPlainRunsForTesting(true);
  EXPECT_EQ(fast.pieces, slow.pieces);
  EXPECT_EQ(fast.progress, slow.progress);
}

// Words of Greek and Latin letters, capitals now and then, line ends,
// carriage returns and a NUL: long enough to fill the back buffer.
std::string mixedText(size_t bytes, unsigned seed) {
  static const char *const pieces[] = {"κα", "λο", "ου", "σ", "ε", "κ",  "Ka",   "lo", "ou",
                                       "s",  "e",  "K",  " ", " ", "\n", "\r\n", ".",  "x"};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < bytes)
    text += pieces[random() % std::size(pieces)];
  text += '\0';
  text += "end";
  return text;
}

const char *const kTables[] = {
    // Longest first, shared beginnings, the same search side twice (the
    // first stays), an empty replacement, a long one, two-byte letters.
    "begin > utf8\n"
    "'κου' > 'kou'\n'κα' > 'ka'\n'κ' > 'k'\n'ου' > 'u'\n'λο' > 'lo'\n'λ' > 'l'\n"
    "'σ' > 's'\n'σ' > 'never'\n'ε' > ''\n"
    "'.' > '.........................................................'\n",
    // Folded in caseless mode: the first output letter takes the case of
    // the matched one.
    "begin > caseless\n'ka' > 'qa'\n'k' > 'q'\n'ou' > 'w'\n'lo' > ''\n's' > 'z'\n",
    // Binary: carriage returns and NUL bytes are cells like any other.
    "begin > binary\n'ou' > 'U'\nnl > 'NL'\n'x' > nl\n",
    // A table without a begin section and one-cell changes alone.
    "'a' > 'b'\n'e' > 'f'\n'o' > 'p'\n' ' > '_'\n",
    // Tests of the output before the match and the input after it, and
    // dup: what precedes is what was written, changed or not.
    "begin > store(letter) 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'\n"
    "  store(vowel) 'aeiouAEIOU' store(consonant) 'bcdfghjklmnpqrstvwxyzBCDFGHJKLMNPQRSTVWXYZ'\n"
    "  store(blank) ' ' endstore\n"
    "'ka' prec(letter) > dup\n'ka' > 'KA'\n'e' prec(consonant) fol(vowel) > 'E'\n"
    "'s' wd(letter) > 'S'\n'lo' fol(letter) > dup dup\n'lo' > 'L' dup\n'o' prec(vowel) > 'O'\n"
    "'u' fol(vowel) prec(blank) > 'U'\n' ' wd(blank) > '_'\n'K' prec(blank) > 'k' dup\n"
    "'Q' > ''\n",
    // The same kind in caseless mode, where the classes hold both forms.
    "begin > caseless store(vowel) 'aeiou' store(blank) ' ' endstore\n"
    "'ka' prec(vowel) > 'qa'\n'k' fol(vowel) > dup 'h'\n'o' wd(vowel) > 'w'\n"
    "'ou' prec(blank) > dup\n's' > 'z'\n",
    // Tests beside a change led by endfile, which every group trial counts
    // as tried.
    "begin > store(v) 'aeiou' store(blank) ' ' endstore\n'e' prec(v) > 'E'\n'k' fol(v) > 'K'\n"
    "'o' wd(v) > dup dup\n's' prec(blank) > ''\nendfile > '!' endfile\n",
    // A class written in the run by another group before the tests run in
    // a plain one.
    "begin > store(v) 'aeiou' endstore use(first)\n"
    "group(first)\n'l' > 'L'\n'x' > append(v) 'sl' endstore use(second)\n"
    "group(second)\n's' prec(v) > 'S'\n'l' fol(v) > '_'\n'o' > dup dup\n",
    // Counting words and lines while the text is stored away a line at a
    // time: incr, store and do in replacements, endfile-led changes.
    "begin > store(lines) '0' store(words) '0' store(other) ',.;:!?abcdefghijklmnopqrstuvwxyzKx'\n"
    "  store(text)\n"
    "' ' prec(other) > incr(words) dup\nnl prec(other) > incr(lines) incr(words) store(text)\n"
    "nl > incr(lines) store(text)\nendfile prec(other) > incr(words) do(report)\n"
    "endfile > do(report)\ndefine(report) > endstore out(lines) ' ' out(words) nl endfile\n",
    // The same with every line written out before the next is stored.
    "begin > store(n) '0' store(other) 'abcdefghijklmnopqrstuvwxyzKx.' store(text)\n"
    "' ' prec(other) > incr(n) dup\nnl > out(text) ' ' out(n) nl store(text)\n"
    "endfile > out(text) '|' out(n) endfile\n",
    // Endfile-led changes beside plain ones, with and without a test.
    "begin > store(blank) ' ' endstore\n'ka' > 'KA'\n'o' > dup dup\nendfile prec(blank) > 'never' "
    "endfile\nendfile > 'END' endfile\n"
    "endfile > 'twice' endfile\n",
    // Replacements the interpreter runs: incr, store, out, use, back,
    // endfile; a group switch between two plain groups.
    "begin > store(n) '0' store(dot) '.' endstore\ngroup(main)\n"
    "'ka' > incr(n) 'k'\n'lo' > store(held) dup endstore\n'ou' > out(n) ' '\n"
    "'x' > use(other)\n's' > 'S' back(1)\n'e' prec(dot) > 'E' out(held)\n'end' > 'E' endfile\n"
    "group(other)\n'x' > 'X' use(main)\n'o' > 'O0'\n",
    // Storing while matching: the tests see the store's last cell, or the
    // back buffer's newest while the store is empty.
    "begin > store(letter) 'abcdefghijklmnopqrstuvwxyz' endstore 'ab' store(t)\n"
    "'ka' prec(letter) > 'KA'\n'k' > dup 'h'\n'o' prec(letter) > 'O'\n' ' wd(letter) > '_'\n"
    "endfile > out(t) endfile\n",
    // One store filled all the way, growing as it goes.
    "begin > store(t)\n'ka' > 'KA'\n'o' > dup dup\n'e' > ''\nendfile > out(t) endfile\n",
    // A class that is the store being written.
    "begin > store(t) 'o'\n'o' prec(t) > 'O'\n'k' fol(t) > 'q'\n' ' wd(t) > '_'\n"
    "endfile > out(t) endfile\n",
    // The count again with incr carrying across digits in place (0997 to
    // 1000) and into a new digit (98 to 100, 9999 to 10000), which grows
    // the store.
    "begin > store(lines) '98' store(n) '0997' store(other) ',.;:!?abcdefghijklmnopqrstuvwxyzKx'\n"
    "  store(text)\n"
    "' ' prec(other) > incr(n) dup\nnl prec(other) > incr(lines) incr(n) store(text)\n"
    "nl > incr(lines) store(text)\n"
    "endfile > endstore out(lines) ' ' out(n) '|' out(text) endfile\n",
    // Store words that switch what is collected into: from the back buffer
    // to a store, from one store to another, to a class the tests read,
    // to a store another change increments; incr of a store never set.
    "begin > store(n) '9' store(held) '19' store(v) 'aeiouK' endstore\n"
    "'ka' > 'K' incr(n) store(t)\n' ' prec(v) > dup incr(held) store(kept)\n"
    "nl > incr(n) incr(held) dup store(text)\n'o' > dup dup\n'x' > 'X' incr(lines)\n"
    "'s' prec(v) > store(v)\n'e' > store(n)\n"
    "endfile > endstore out(t) '|' out(kept) '|' out(text) '|' out(n) '|' out(held) out(v) "
    "endfile\n",
    // Four cells that begin changes, so that the stretches between them
    // are compared several cells at once: a blank whose changes test
    // different stores and cells, a wd, store words to a store and to a
    // class the tests read, and incr carrying into a new digit.
    "begin > store(n) '9' store(held) '19' store(v) 'aeiouK' store(w) 'lo' endstore\n"
    "' ' prec(v) > dup incr(n)\n' ' fol(w) > incr(held) dup\n'k' wd(v) > 'K' incr(n) store(t)\n"
    "nl > incr(n) incr(held) dup store(text)\n's' prec(v) > store(v)\n"
    "endfile > endstore out(t) '|' out(text) '|' out(n) '|' out(held) '|' out(v) endfile\n",
    // A count without tests: every blank and line end is counted.
    "begin > store(n) '0' store(lines) '0' endstore\n' ' > incr(n) dup\nnl > incr(lines) dup\n"
    "endfile > out(lines) ' ' out(n) endfile\n",
    // One cell to one cell, a map: in UTF-8 mode, the cells of the Greek
    // letters passing on between the mapped ones.
    "begin > utf8\n'a' > 'b'\n'e' > 'f'\n'K' > 'k'\n's' > 'S'\n' ' > '_'\nnl > '|'\n",
    // A map of bytes in binary mode: the bytes of the two-byte letters,
    // line ends and NUL bytes become others.
    "begin > binary\nxce > xcf\nxba > 'k'\nxbf > x0d\nx0a > x00\nx00 > '0'\n",
};

TEST(PlainRuns, HostSeesWhatItSeesOnTheSlowWay) {
  // Beginning with a letter that is taken away, then one that a wd tests:
  // before any output the cell before counts as a blank.
  const std::string input = "Qsa" + mixedText(32000, 7);
  const struct {
    int32_t area;
    int32_t interval;
  } runsOf[] = {{1, 997}, {13, 997}, {1024, 97}, {1024, 65536}, {100000, 4099}};
  for (const char *table : kTables)
    for (const auto &[area, interval] : runsOf)
      expectSameBothWays(table, input, area, interval);
}

// The trials of a group that tests the cells around its matches are
// worked out for its stores as they are; a later run on the same handle
// whose stores hold other cells must not be given them.
TEST(PlainRuns, RunsWithOtherStoresGiveWhatTheSlowWayGives) {
  LoadedTable table("begin > use(pick)\n"
                    "group(pick)\n'1' > store(v) 'aeiou' endstore use(tested)\n"
                    "'2' > store(v) 'sxk' endstore use(tested)\n"
                    "group(tested)\n'e' prec(v) > 'E'\n'x' fol(v) > 'X'\n's' wd(v) > dup dup\n"
                    "'ka' fol(v) > 'q'\n'k' prec(v) > 'K'\n");
  const std::string text = mixedText(3000, 5);
  const auto runs = [&] {
    std::vector<std::string> outputs;
    for (const char *first : {"1", "2", "1"})
      outputs.push_back(runTable(table, first + text, CallWay::GetBuffer));
    return outputs;
  };
  const std::vector<std::string> fast = runs();
  setPlainRunsForTesting(false);
  const std::vector<std::string> slow = runs();
  setPlainRunsForTesting(true);
  EXPECT_EQ(fast, slow);
}

// Tables at the edges of what the fast loops take for themselves: each
// gives what the slow way gives, and the output written here.
TEST(PlainRuns, TablesAtTheLoopsEdgesGiveWhatTheSlowWayGives) {
  // 65 changes of one list, which no narrowing shortens (none reaches the
  // cells that would narrow it): too many to compare at once, and the
  // last one wins.
  std::string longList;
  for (int k = 0; k < 64; ++k)
    longList += "'ab" + std::string(1, static_cast<char>('0' + k)) + "' > 'n'\n";
  longList += "'ab' > '-'\n";
  std::string words;
  for (int k = 0; k < 300; ++k)
    words += " xk ok";
  const struct {
    std::string table;
    std::string input;
    std::string output;
  } cases[] = {
      {longList, "ab!ab0abo ab", "-!nn -"},
      // A tested group whose first change in the index wins, with a
      // replacement longer than a worked-out outcome holds.
      {"begin > store(v) 'aeiou' endstore\n'b' fol(v) > 'BBBBBB'\n'c' prec(v) > 'C'\n",
       "ba bc be ac bb", "BBBBBBa bc BBBBBBe aC bb"},
      // A tested store emptied and filled again while the slow way stores
      // into it, then read by the test of a first cell whose plan was made
      // with the store's first length (the count of work must follow it).
      {"begin > store(n) '0' store(a) 'x' store(v) 'aeiou' endstore\n"
       "' ' prec(a) > incr(n) dup\n'k' prec(v) > 'K' store(v)\n'.' > store(t)\n"
       "endfile > out(n) '|' out(v) '|' out(t) endfile\n",
       "xk ak ee." + words, "xk aK0| ee|" + words},
  };
  for (const auto &[table, input, output] : cases) {
    EXPECT_EQ(processOnce(LoadedTable(table), input), output) << table;
    for (int32_t interval : {1, 3, 97, 1009, 65536})
      expectSameBothWays(table, input, 1024, interval);
  }
}

// The loop the fast way would take at each progress callback, counted by
// loop, for fastLoopChosen().
std::map<FastLoop, int> loopsSeen;
int32_t noteLoop(TableHandle, int32_t) {
  ++loopsSeen[fastLoopNow(*workingState())];
  return 1;
}
int32_t followNothing(TableHandle, int32_t) { return 1; }

// The loop most positions of a run of `table` over `input` see chosen.
FastLoop fastLoopChosen(const std::string &table, const std::string &input, bool followed) {
  LoadedTable loaded(table);
  loopsSeen.clear();
  EXPECT_EQ(VelSetProgressCallback(loaded, noteLoop, 1), 0);
  if (followed) {
    EXPECT_EQ(VelSetDebugCallbacks(loaded, followNothing, followNothing), 0);
  }
  processOnce(loaded, input);
  FastLoop most = FastLoop::None;
  for (const auto &[loop, count] : loopsSeen)
    if (count > loopsSeen[most])
      most = loop;
  return most;
}

// A table and an input to run it over.
struct TableRun {
  std::string table;
  std::string input;
};

// Each case is taken by `loop` and gives what the slow way gives, with
// output areas of 1 to 100,000 bytes and the progress count falling
// inside the loop's blocks.
void expectTakenAndSameBothWays(const std::vector<TableRun> &cases, FastLoop loop) {
  const struct {
    int32_t area;
    int32_t interval;
  } runsOf[] = {{1, 997}, {13, 3}, {1024, 97}, {100000, 4099}};
  for (const auto &[table, input] : cases) {
    EXPECT_EQ(static_cast<int>(fastLoopChosen(table, input, false)), static_cast<int>(loop))
        << table;
    for (const auto &[area, interval] : runsOf)
      expectSameBothWays(table, input, area, interval);
  }
}

// Each shape of group is taken by the loop made for it.
TEST(PlainRuns, EachShapeOfGroupTakesItsLoop) {
  std::string narrowed; // one list of 100 changes, too long for decisions
  for (char third : std::string("abcdefghij"))
    for (char fourth : std::string("klmnopqrst"))
      narrowed += std::string("'ab") + third + fourth + "' > 'n'\n";
  const std::string decided = "'ab' > '1'\n'ac' > '2'\n'ad' > '3'\n'a' > '4'\n";
  const std::string plain = "'ab' > 'x'\n'c' > 'y'\n";
  const std::string counting = "begin > store(n) '0' endstore\n' ' > incr(n) dup\n";
  const std::string tested = "begin > store(v) 'aeiou' endstore\n'k' fol(v) > 'K'\n";
  const std::string mapped = "'a' > 'b'\n'b' > 'c'\n'k' > 'a'\n";
  const struct {
    std::string table;
    bool followed;
    FastLoop loop;
  } cases[] = {
      {plain, false, FastLoop::Plain},
      {plain, true, FastLoop::PlainFollowed},
      {"begin > store(t)\n" + plain, false, FastLoop::Plain},
      {decided, false, FastLoop::Decided},
      {decided, true, FastLoop::DecidedFollowed},
      {narrowed, false, FastLoop::Narrowed},
      {"begin > caseless\n" + narrowed, false, FastLoop::Plain},
      {"begin > store(t)\n" + narrowed, false, FastLoop::Plain},
      {counting, false, FastLoop::Commands},
      {counting, true, FastLoop::CommandsFollowed},
      {tested, false, FastLoop::Tested},
      {tested, true, FastLoop::PlainFollowed},
      {mapped, false, FastLoop::Mapped},
      {"begin > utf8\n" + mapped, false, FastLoop::Mapped},
      {"begin > binary\n" + mapped, false, FastLoop::Mapped},
      {mapped, true, FastLoop::PlainFollowed},
      {"begin > caseless\n" + mapped, false, FastLoop::Plain},
      {"begin > store(t)\n" + mapped, false, FastLoop::Plain},
      // A change of two cells, or one that writes two: no longer a map.
      {mapped + "'qq' > 'x'\n", false, FastLoop::Plain},
      {mapped + "'q' > 'xy'\n", false, FastLoop::Plain},
      // A replacement the interpreter must run: every position the slow way's.
      {"begin > store(a) 'x' endstore\n'k' > out(a)\n'c' > 'd'\n", false, FastLoop::None},
      // No changes at all, in every mode and followed; storing, every
      // position the slow way's.
      {"c none\n", false, FastLoop::Copied},
      {"begin > utf8\n", false, FastLoop::Copied},
      {"begin > binary\n", false, FastLoop::Copied},
      {"begin > caseless\n", true, FastLoop::Copied},
      {"begin > store(t)\n", false, FastLoop::None},
  };
  std::string input;
  for (int k = 0; k < 200; ++k)
    input += "abkd acq abfo kx ";
  for (const auto &[table, followed, loop] : cases)
    EXPECT_EQ(static_cast<int>(fastLoopChosen(table, input, followed)), static_cast<int>(loop))
        << table << (followed ? "with debug callbacks" : "");
}

// A code page to another: every byte mapped, each to another.
std::string codePageTable() {
  std::string table = "begin > binary\n";
  for (int byte = 0; byte < 256; ++byte)
    table += "d" + std::to_string(byte) + " > d" + std::to_string((byte * 7 + 3) % 256) + "\n";
  return table;
}

// Groups of single-cell changes taken as maps, at the map's edges: every
// byte mapped, inputs that end inside a multi-cell character, a map group
// entered in the middle of the input, changes led by endfile beside the
// map, the output area and the progress count falling inside a block.
TEST(PlainRuns, MapsOfSingleCellsGiveWhatTheSlowWayGives) {
  const std::string letters = "'a' > 'b'\n'e' > 'f'\n'K' > 'k'\n's' > 'S'\n' ' > '_'\n";
  std::string bytes;
  for (int k = 0; k < 24000; ++k)
    bytes += static_cast<char>((k * 131 + k / 7) % 256);
  const std::string text = mixedText(20000, 11);
  expectTakenAndSameBothWays(
      {
          {codePageTable(), bytes},
          {"begin > utf8\n" + letters, text + "ae \xce"},
          {"begin > utf8\n" + letters, text + "s\xe2\x82"},
          {letters, text + "\xf0\x9f"},
          {"begin > use(start)\ngroup(start)\n'#' > use(map)\n'a' > 'A'\ngroup(map)\n" + letters,
           "aaa ab" + text.substr(0, 3000) + "#" + text},
          {letters + "endfile > endfile\n", text},
      },
      FastLoop::Mapped);
}

// Random plain tables over a small alphabet, so that search sides overlap
// and share beginnings of every length; some test the cells around the
// match against classes and some replacements repeat the match.
std::string randomTable(std::mt19937 &random) {
  static const char *const letters[] = {"a", "b", "c", "ά", "\xce\xb2"};
  static const char *const tests[] = {"prec", "fol", "wd"};
  const auto word = [&](size_t most) {
    std::string text;
    for (size_t n = random() % most; n > 0; --n)
      text += letters[random() % std::size(letters)];
    return text;
  };
  std::string table = random() % 4 == 0 ? "begin > utf8 " : "begin > ";
  table += "store(n) '0' store(s1) 'ab' store(s2) 'c' store(s3) ' ' nl";
  // Some store their output away, to be written at the end.
  const bool storing = random() % 3 == 0;
  table += storing ? " store(kept)\n" : " store(kept) endstore\n";
  if (random() % 3 == 0)
    table += "endfile > out(kept) out(n) endfile\n";
  for (int changes = 1 + static_cast<int>(random() % 40); changes > 0; --changes) {
    std::string search = word(7);
    if (search.empty())
      search = "a";
    table += "'" + search + "'";
    for (unsigned n = random() % 4; n > 0 && n < 3; --n)
      table +=
          std::string(" ") + tests[random() % 3] + "(s" + std::to_string(1 + random() % 3) + ")";
    table += " > '" + word(5) + "'" + (random() % 3 == 0 ? " dup" : "");
    // Some replacements the interpreter runs.
    static const char *const commands[] = {
        "", "", "", " incr(n)", " out(n)", " store(kept)", " endstore"};
    table += std::string(commands[random() % std::size(commands)]) + "\n";
  }
  return table;
}

TEST(PlainRuns, RandomTablesGiveWhatTheSlowWayGives) {
  std::mt19937 random(11);
  std::string input;
  static const char *const letters[] = {"a", "b", "c", "ά", "\xce\xb2", " ", "\n"};
  while (input.size() < 30000)
    input += letters[random() % std::size(letters)];
  for (int round = 0; round < 40; ++round) {
    const std::string table = randomTable(random);
    expectSameBothWays(table, input, round % 2 ? 1024 : 50000, 97 + round * 131);
  }
}

// Hundreds of changes that share their first two cells, of every length
// from one letter to ten, so that the lists of candidates are long enough
// to be narrowed by the cells after them (and narrowed again), with short
// changes that every narrowed list keeps in its place.
// `longReplacements`: replacements of up to a dozen letters, some empty,
// some with dup, in place of the change numbers.
std::string longListTable(std::mt19937 &random, bool utf8, bool longReplacements = false) {
  static const char *const letters[] = {"a", "b", "c", "ά", "\xce\xb2"};
  static const char *const starts[] = {"ab", "ά", "ba", "a"};
  std::string table = utf8 ? "begin > utf8 " : "begin > ";
  table += "store(s1) 'abc' endstore\n";
  for (int changes = 600; changes > 0; --changes) {
    std::string search = starts[random() % std::size(starts)];
    for (size_t n = random() % 9; n > 0; --n)
      search += letters[random() % std::size(letters)];
    table += "'" + search + "'";
    if (random() % 8 == 0)
      table += " fol(s1)";
    if (!longReplacements)
      table += " > '" + std::to_string(changes) + "'\n";
    else if (changes % 13 == 0)
      table += " > 'd' dup\n";
    else
      table += " > '" + std::string(static_cast<size_t>(changes % 13), 'x') + "'\n";
  }
  return table;
}

TEST(PlainRuns, LongListsOfCandidatesGiveWhatTheSlowWayGives) {
  std::mt19937 random(5);
  std::string input;
  static const char *const letters[] = {"a", "b", "c", "ά", "\xce\xb2", "a", "b", " ", "\n"};
  while (input.size() < 20000)
    input += letters[random() % std::size(letters)];
  for (int round = 0; round < 4; ++round) {
    const std::string table = longListTable(random, round % 2 == 0);
    for (int32_t interval : {1009, 65536})
      expectSameBothWays(table, input, round < 2 ? 1024 : 50000, interval);
  }
}

// The winners' replacements emitted from their packed cells, of every
// length up to that of the longest packed, and those too long or with dup
// words, which are emitted from their code.
TEST(PlainRuns, LongListsWithReplacementsOfEveryLengthGiveWhatTheSlowWayGives) {
  std::mt19937 random(21);
  std::string input;
  static const char *const letters[] = {"a", "b", "c", "ά", "\xce\xb2", "a", "b", " ", "\n"};
  while (input.size() < 20000)
    input += letters[random() % std::size(letters)];
  // Beside them, short lists: changes led by c, of one to six letters,
  // one with a test.
  const std::string shortLists = "'cabcab' > 'q'\n'cbb' > 'rrrrrr'\n'cc' fol(s1) > 'x'\n"
                                 "'ca' > 'rr'\n'cb' > ''\n'c' > 'sss'\n";
  for (bool utf8 : {true, false}) {
    const std::string table = longListTable(random, utf8, true) + shortLists;
    for (int32_t interval : {1009, 65536})
      expectSameBothWays(table, input, 50000, interval);
  }
}

// Inputs that end within the cells a narrowed list is found by, at every
// depth: the changes left are those too short to reach the cells missing.
TEST(PlainRuns, LongListsAtTheEndOfTheInputGiveWhatTheSlowWayGives) {
  std::mt19937 random(13);
  static const char *const letters[] = {"a", "b", "c", "ά", "\xce\xb2"};
  for (int round = 0; round < 2; ++round) {
    const std::string table = longListTable(random, round == 0);
    for (int inputs = 0; inputs < 27; ++inputs) {
      std::string input = random() % 2 ? "ab" : "ba";
      for (int n = 2 + inputs % 9; n > 2; --n)
        input += letters[random() % std::size(letters)];
      for (int32_t area : {1, 1024})
        expectSameBothWays(table, input, area, 65536);
    }
  }
}

// With an output area of one byte every position goes the slow way, whose
// trial passes over what a narrowed list leaves out in one count: the
// progress callback must still come at the change the walk reaches it at,
// also when it comes every few changes.
TEST(PlainRuns, LongListsTriedTheSlowWayCountAsTheWalkCounts) {
  std::mt19937 random(9);
  std::string input;
  static const char *const letters[] = {"a", "b", "c", "ά", "\xce\xb2", "a", "b", " ", "\n"};
  while (input.size() < 3000)
    input += letters[random() % std::size(letters)];
  for (int round = 0; round < 2; ++round) {
    const std::string table = longListTable(random, round == 0);
    for (int32_t interval : {1, 3, 61, 1009})
      expectSameBothWays(table, input, 1, interval);
  }
}

// Output and what the progress callback sees, for one way of calling.
ObservedRun runWay(TableHandle handle, const std::string &input, CallWay way, int32_t piece);

// A store area of some 30,000 cells (made at reinitialisation while
// allocations are held small), which the stored lines fill: the overflow
// is reported, and the cells dropped, as on the slow way.
TEST(PlainRuns, StoreOverflowIsReportedAsOnTheSlowWay) {
  LoadedTable loaded(
      "begin > store(lines) '0' store(n) '99' store(other) 'abcdefghijklmnopqrstuvwxyzKx'\n"
      "  store(text)\n"
      "' ' prec(other) > incr(n) dup\nnl prec(other) > incr(lines) incr(n) store(text)\n"
      "endfile > endstore out(lines) ' ' out(n) '|' out(text) endfile\n");
  std::string input;
  for (int line = 0; line < 3; ++line) {
    for (int word = 0; word < 10000; ++word)
      input += word % 3 ? "ab " : "kxa  ";
    input += "k\n";
  }
  struct Seen {
    ObservedRun run;
    std::string reports;
  };
  const auto runOnce = [&] {
    test::MessageBoxRecorder boxes;
    setAllocationLimitForTesting(65536);
    EXPECT_EQ(VelReinitializeTable(loaded), 0);
    Seen seen{runWay(loaded, input, CallWay::GetBuffer, 1024), ""};
    setAllocationLimitForTesting(0);
    seen.reports = boxes.allText();
    return seen;
  };
  const Seen fast = runOnce();
  setPlainRunsForTesting(false);
  const Seen slow = runOnce();
  setPlainRunsForTesting(true);
  EXPECT_EQ(fast.run.pieces, slow.run.pieces);
  EXPECT_EQ(fast.run.progress, slow.run.progress);
  EXPECT_EQ(fast.reports, slow.reports);
  EXPECT_NE(fast.reports.find("Storage overflow of store text"), std::string::npos);
}

// Output and what the progress callback sees, for one way of calling.
ObservedRun runWay(TableHandle handle, const std::string &input, CallWay way, int32_t piece) {
  ObservedRun seen;
  // Set afresh, so that each run starts its count of work at the same place.
  ProgressRecorder recorder(handle, 397, seen);
  seen.pieces.push_back(runTable(handle, input, way, piece, 4096));
  return seen;
}

// Runs `table` over `input` in every way of calling, with input pieces of
// each size of `pieces`, the fast ways on and off: the host must see the
// same, at `leastProgress` progress callbacks or more.
void expectSameEveryWay(const std::string &table, const std::string &input,
                        std::initializer_list<int32_t> pieces, size_t leastProgress) {
  const CallWay ways[] = {CallWay::ProcessBuffer, CallWay::MultiProcessBuffer, CallWay::GetBuffer,
                          CallWay::PutBuffer};
  LoadedTable loaded(table);
  for (CallWay way : ways)
    for (int32_t piece : pieces) {
      SCOPED_TRACE(table + callWayName(way) + " pieces of " + std::to_string(piece));
      const ObservedRun fast = runWay(loaded, input, way, piece);
      setPlainRunsForTesting(false);
      const ObservedRun slow = runWay(loaded, input, way, piece);
      setPlainRunsForTesting(true);
      EXPECT_EQ(fast.pieces, slow.pieces);
      ASSERT_GE(fast.progress.size(), leastProgress);
      EXPECT_EQ(fast.progress, slow.progress);
    }
}

TEST(PlainRuns, EveryWayOfCallingGivesWhatTheSlowWayGives) {
  const std::string input = mixedText(12000, 3);
  for (const char *table : kTables)
    expectSameEveryWay(table, input, {1, 7, 1024, 5000}, 21);
}

// With debug callbacks set: every callback at the same line in the same
// order, the queries inside them answering the same, a stop and a call
// into another table from inside one ending the same way.
void expectSameFollowedBothWays(const std::string &table, const std::string &input, int32_t area,
                                int32_t interval, const Following &following) {
  SCOPED_TRACE(table + "output area " + std::to_string(area) + ", progress every " +
               std::to_string(interval) + ", match " + std::to_string(following.match) + ", line " +
               std::to_string(following.line) + ", stop at " + std::to_string(following.stopAt));
  const ObservedRun fast = pullFollowed(table, input, area, interval, following);
  setPlainRunsForTesting(false);
  const ObservedRun slow = pullFollowed(table, input, area, interval, following);
  setPlainRunsForTesting(true);
  EXPECT_EQ(fast.pieces, slow.pieces);
  EXPECT_EQ(fast.progress, slow.progress);
  ASSERT_EQ(fast.debug.size(), slow.debug.size());
  for (size_t i = 0; i < fast.debug.size(); ++i)
    ASSERT_EQ(fast.debug[i], slow.debug[i]) << "callback " << i + 1;
}

// Plain replacements whose words reach other table lines than the one of
// their replacement position, which the line callback follows.
const char *const kLineTables[] = {
    // Words on further lines, comment and empty lines between them, a
    // replacement that begins on the line after its wedge, an empty one
    // (its position is the next change's), dup on a line of its own.
    "begin > utf8\n"
    "'κου' > 'k'\n  'o' 'u'\n'κα' > 'k'\nc a comment between\n\n  'a'\n'λο' >\n  'lo'\n"
    "'ου' > 'u'\n  dup\n'σ' > 's'\nc nothing more\n'ε' >\n'.' > '.'\n  '.'\n",
    // The same in caseless mode while the text is stored away.
    "begin > caseless store(t)\n'ka' > 'q'\n  'a'\n'o' > dup\n\n  dup\n'e' >\n'lo' > ''\n"
    "'s' > 'z'\n  'z'\n  'z'\nendfile > out(t) endfile\n",
    // Tests of the cells around the match, in a table whose last change
    // spreads over three lines.
    "begin > store(v) 'aeiou' store(blank) ' ' endstore\n'ka' prec(v) > 'KA'\n"
    "'e' fol(v) > 'E'\n  'e'\n'o' wd(blank) > dup\n'lo' > 'L'\n  'O'\n  dup\n",
    // Counting with incr and store words on lines of their own: the line
    // callback between them sees the stores as each word leaves them.
    "begin > store(n) '0' store(lines) '9' store(v) 'aeiouKkl' store(t)\n' ' prec(v) > incr(n)\n"
    "  dup\nnl > incr(lines)\n  incr(n)\n\n  store(text)\n'ka' > 'K'\n  store(t)\n"
    "endfile > endstore out(n) out(lines) out(t) out(text) endfile\n",
};

TEST(PlainRuns, DebugCallbacksSeeWhatTheySeeOnTheSlowWay) {
  const std::string input = "Qsa" + mixedText(32000, 7);
  const struct {
    int32_t area;
    int32_t interval;
    Following following;
  } runsOf[] = {{1024, 65536, {true, true, 0, 0}}, {13, 997, {true, true, 0, 150}},
                {1, 97, {true, false, 0, 0}},      {100000, 4099, {false, true, 0, 0}},
                {1024, 997, {true, true, 1, 0}},   {1024, 65536, {true, true, 5000, 0}},
                {1024, 65536, {false, true, 3, 0}}};
  std::vector<const char *> tables(std::begin(kTables), std::end(kTables));
  tables.insert(tables.end(), std::begin(kLineTables), std::end(kLineTables));
  for (const char *table : tables)
    for (const auto &[area, interval, following] : runsOf)
      expectSameFollowedBothWays(table, input, area, interval, following);
}

TEST(PlainRuns, RandomTablesFollowedGiveWhatTheSlowWayGives) {
  std::mt19937 random(23);
  std::string input;
  static const char *const letters[] = {"a", "b", "c", "ά", "\xce\xb2", " ", "\n"};
  while (input.size() < 30000)
    input += letters[random() % std::size(letters)];
  for (int round = 0; round < 20; ++round) {
    std::string table = randomTable(random);
    // Every other table plain throughout: no command in its changes.
    if (round % 2 == 0)
      for (const char *command : {" incr(n)", " out(n)", " store(kept)", " endstore"})
        for (size_t at = table.find(command, table.find('\n')); at != std::string::npos;
             at = table.find(command, at))
          table.erase(at, std::strlen(command));
    // Some replacements go on over the next line.
    for (size_t at = table.find("'\n"); at != std::string::npos; at = table.find("'\n", at + 1))
      if (random() % 3 == 0)
        table.insert(at + 2, "  'x'\n");
    expectSameFollowedBothWays(table, input, round % 2 ? 1024 : 50000, 97 + round * 131,
                               {round % 3 != 1, round % 3 != 2, 0, 0});
  }
}

// Groups without tests, whose positions are decided by their first four
// cells where the cells after them allow: changes that reach the cells
// two and three after the first and changes too short to, changes that
// compare the cells four and five too (one such change before the winner,
// or two, which the group trial decides), longer ones, dup, caseless mode,
// output stored away, and input that ends a few cells after a first cell.
std::string decidedListTable(std::mt19937 &random, int round) {
  static const char *const letters[] = {"a", "b", "c", "ά", "\xce\xb2", "\xcf\x85"};
  static const char *const starts[] = {"ab", "ά", "β", "a", "b"};
  std::string table = round % 2 == 0 ? "begin > utf8" : "begin >";
  table += round % 3 == 0 ? " caseless" : "";
  table += round % 4 == 1 ? " store(t)\nendfile > out(t) endfile\n" : "\n";
  for (int changes = 10 + static_cast<int>(random() % 120); changes > 0; --changes) {
    std::string search = starts[random() % std::size(starts)];
    for (size_t n = random() % 7; n > 0; --n)
      search += letters[random() % std::size(letters)];
    table += "'" + search + "' > 'q" + std::to_string(changes % 100) + "'" +
             (random() % 5 == 0 ? " dup\n" : "\n");
  }
  return table;
}

TEST(PlainRuns, PositionsDecidedByTheirFirstCellsGiveWhatTheSlowWayGives) {
  std::mt19937 random(17);
  static const char *const letters[] = {"a",        "b", "c", "ά", "\xce\xb2",
                                        "\xcf\x85", "A", "B", " ", "\n"};
  for (int round = 0; round < 12; ++round) {
    std::string input;
    while (input.size() < 20000 + static_cast<size_t>(round))
      input += letters[random() % std::size(letters)];
    const std::string table = decidedListTable(random, round);
    expectSameBothWays(table, input, round % 2 ? 1024 : 50000, 97 + round * 131);
    expectSameBothWays(table, input, 1, 61);
    expectSameFollowedBothWays(table, input, 1024, 997, {round % 3 != 1, round % 3 != 2, 0, 0});
  }
}

TEST(PlainRuns, EveryWayOfCallingFollowedGivesWhatTheSlowWayGives) {
  const std::string input = mixedText(12000, 3);
  const CallWay ways[] = {CallWay::ProcessBuffer, CallWay::MultiProcessBuffer, CallWay::GetBuffer,
                          CallWay::PutBuffer};
  std::vector<const char *> tables(std::begin(kTables), std::end(kTables));
  tables.insert(tables.end(), std::begin(kLineTables), std::end(kLineTables));
  const Following following;
  for (const char *table : tables) {
    LoadedTable loaded(table);
    for (CallWay way : ways)
      for (int32_t piece : {7, 1024}) {
        SCOPED_TRACE(std::string(table) + callWayName(way) + " pieces of " + std::to_string(piece));
        ObservedRun fast;
        {
          DebugRecorder recorder(loaded, following, fast);
          fast.pieces = runWay(loaded, input, way, piece).pieces;
        }
        setPlainRunsForTesting(false);
        ObservedRun slow;
        {
          DebugRecorder recorder(loaded, following, slow);
          slow.pieces = runWay(loaded, input, way, piece).pieces;
        }
        setPlainRunsForTesting(true);
        EXPECT_EQ(fast.pieces, slow.pieces);
        ASSERT_GT(fast.debug.size(), 100u);
        EXPECT_EQ(fast.debug, slow.debug);
      }
  }
}

// Groups without changes, whose every cell passes on, at the copy run's
// edges: text with line ends, carriage returns and NUL bytes, binary
// bytes, UTF-8 inputs that end inside a multi-cell character, begin
// output, caseless mode, a group without changes entered in the middle of
// the input, a window minimum raised by fwd (fewer cells each refill),
// with small output areas and the progress count falling inside refills.
TEST(PlainRuns, GroupsWithoutChangesGiveWhatTheSlowWayGives) {
  std::string bytes;
  for (int k = 0; k < 24000; ++k)
    bytes += static_cast<char>((k * 131 + k / 7) % 256);
  const std::string text = mixedText(20000, 5);
  const std::string entered = "aaa ab" + text.substr(0, 3000) + "#" + text;
  // Lines of 1024 bytes with CR LF ends: a carriage return to drop near
  // the end of each piece of 1024 input bytes, where the blocks of sixteen
  // bytes end, and lines of other lengths.
  std::string lines;
  for (int k = 0; k < 40; ++k)
    lines += std::string(k < 20 ? 1022 : 990 + k % 17, static_cast<char>('a' + k % 26)) + "\r\n";
  const std::vector<TableRun> cases = {
      {"c nothing is changed\n", text},
      {"c nothing is changed\n", lines},
      {"begin > binary\n", bytes},
      {"begin > utf8\n", text + "\xce"},
      {"begin > utf8\n", text + "\xe2\x82"},
      {"begin > utf8 binary\n", bytes + "\xf0\x9f"},
      {"begin > caseless\n", text + "Q"},
      {"begin > 'head' nl\n", text},
      // A group never given changes, switched to in the middle.
      {"begin > use(start)\ngroup(start)\n'#' > use(none)\n'a' > 'A'\n", entered},
      {"begin > use(start)\ngroup(start)\n'#' > fwd(450) use(none)\n'a' > 'A'\n", entered},
  };
  expectTakenAndSameBothWays(cases, FastLoop::Copied);
  for (const auto &[table, input] : cases)
    expectSameEveryWay(table, input, {1, 7, 1000, 1024, 5000}, 0);
  // Followed: the callbacks of the group before the switch, the queries
  // inside them, and none after it.
  expectSameFollowedBothWays(cases[8].table, cases[8].input, 13, 997, Following{});
}

} // namespace
} // namespace vel::test
