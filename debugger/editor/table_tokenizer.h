// TableTokenizer: splits the lines of a change table into the pieces a
// reader tells apart (comments, quoted texts, numbers, the wedge, the
// keywords of the search and the replacement side, the names of stores,
// switches, groups and defines) the way the table compiler reads them, so
// that what the table window colours is what the engine will compile.
//
// A line's meaning can depend on the lines before it: the begin section
// runs from the begin line to the first group header or line that starts a
// change, and nothing after the font keyword is compiled. That is the state
// a line passes to the next (LineState).
//
// Entry point: TableTokenizer::tokenize, one line at a time.
#pragma once

#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <vector>

enum class TokenClass : uint8_t {
  Comment,     // c or C as a word of its own, to the end of the line
  String,      // 'text' or "text" (an unmatched quote runs to the line end)
  Number,      // 65, 0101, d65, 0d65, x41, 0x41, u20AC, 0u20AC; counts
  Wedge,       // > between the search and the replacement side
  Keyword,     // a keyword of the side it stands on
  Begin,       // begin, which opens the begin section
  GroupHeader, // group(...) on a line of its own: a new group starts
  StoreName,   // the names in a keyword's parentheses, by the keyword
  SwitchName,  //
  GroupName,   //
  DefineName,  //
  Unknown,     // a word that is no keyword of its side
  Stranded,    // a parenthesis that does not follow a keyword
  NotCompiled, // after the font keyword
};
inline constexpr std::size_t kTokenClassCount = std::size_t(TokenClass::NotCompiled) + 1;

struct TableToken {
  int start = 0;  // in the line, in UTF-16 units
  int length = 0; //
  TokenClass kind = TokenClass::Unknown;
};

enum class LineState : uint8_t {
  Table = 0,        // changes, or lines before any change
  BeginSection = 1, // the begin line and the lines after it up to a header or change
  AfterFont = 2,    // nothing more is compiled
};

class TableTokenizer {
public:
  // The tokens of `line` into `tokens` (emptied first, so that one vector
  // serves every line), given the state the line before passed on; the
  // result is the state this line passes on. `inBeginSection` tells
  // whether this line itself belongs to the begin section.
  LineState tokenize(QStringView line, LineState before, std::vector<TableToken> &tokens,
                     bool *inBeginSection = nullptr);

private:
  struct Word {
    int start;
    int end;
  };
  void scanLine(QStringView line, std::vector<TableToken> &tokens);
  int keyword(QStringView line, Word word, bool searchSide, std::vector<TableToken> &tokens);
  int arguments(QStringView line, int open, TokenClass nameClass, std::vector<TableToken> &tokens);
  int numbers(QStringView line, int open, std::vector<TableToken> &tokens);

  // What the line scan found, for the line's state.
  int wedgeAt_ = -1;
  bool beginOnSearchSide_ = false;
  bool font_ = false;
  int fontEnd_ = 0;
  int groupWords_ = 0; // group(...) words on a line without a wedge
  int otherWords_ = 0; // other words, texts and numbers
};
