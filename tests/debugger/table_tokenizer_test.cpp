// The table window's tokenizer: one row per kind of token, the begin
// section and the font keyword carried from line to line, and every
// keyword of the engine's command table on its side, checked against what
// the engine itself compiles.
#include "editor/table_tokenizer.h"
#include "resources/engine_command_row.h"
#include "velora.h"

#include <QTest>
#include <string_view>

// Each tokenizer result is flattened into one string such as "String['a'] Wedge[>]", so a row's
// expected value covers class, position, length and order at once. The carried-state test instead
// feeds the LineState returned for one line into the call for the next and writes a letter per
// line. The command table test gives the same line to the tokenizer and to the engine, whose
// complaints reach it through a callback and the shared list compileErrors. The message box
// handler is set once, before the first table is loaded.
Q_DECLARE_METATYPE(LineState)

namespace {

// The names are the spelling the expected strings use, so a new TokenClass needs a case here; a
// value not listed prints as "?" and fails its row.
const char *className(TokenClass kind) {
  switch (kind) {
  case TokenClass::Comment:
    return "Comment";
  case TokenClass::String:
    return "String";
  case TokenClass::Number:
    return "Number";
  case TokenClass::Wedge:
    return "Wedge";
  case TokenClass::Keyword:
    return "Keyword";
  case TokenClass::Begin:
    return "Begin";
  case TokenClass::GroupHeader:
    return "GroupHeader";
  case TokenClass::StoreName:
    return "StoreName";
  case TokenClass::SwitchName:
    return "SwitchName";
  case TokenClass::GroupName:
    return "GroupName";
  case TokenClass::DefineName:
    return "DefineName";
  case TokenClass::Unknown:
    return "Unknown";
  case TokenClass::Stranded:
    return "Stranded";
  case TokenClass::NotCompiled:
    return "NotCompiled";
  }
  return "?";
}

// The tokens as "Class[text]" in line order, one blank between.
QString describe(const QString &line, const std::vector<TableToken> &tokens) {
  QStringList parts;
  // Text that no token covers leaves no trace here: in "'a' > 'b'" the blanks vanish, while a
  // wrong start or length shows up as wrong text in the brackets.
  for (const TableToken &token : tokens) {
    // Both values go into one arg() call, so a "%1" in the table text is not taken for a
    // placeholder.
    parts << QStringLiteral("%1[%2]").arg(className(token.kind),
                                          line.mid(token.start, token.length));
  }
  return parts.join(u' ');
}

QString tokensOf(const QString &line, LineState before = LineState::Table) {
  TableTokenizer tokenizer;
  std::vector<TableToken> tokens;
  tokenizer.tokenize(line, before, tokens);
  return describe(line, tokens);
}

// The callback is a plain function and can capture nothing, so it writes to this shared list. Only
// the last load's errors are in it, because engineErrors() empties it first and hands back a copy.
QStringList compileErrors;
int32_t collectError(const char *message, int32_t line, int32_t, const char *) {
  // The message goes in last, so a percent sign in it is left alone.
  compileErrors << QStringLiteral("%1: %2").arg(line).arg(QString::fromUtf8(message));
  return 0;
}

// The engine's compile errors for a table text.
QStringList engineErrors(const QByteArray &table) {
  compileErrors.clear();
  // Starts as null so that the check after the load can tell whether there is a table to unload.
  TableHandle handle = nullptr;
  VelLoadTableFromBufferWithErrorCallback(table.constData(), &handle, collectError);
  if (handle != nullptr) {
    VelUnloadTable(handle);
  }
  return compileErrors;
}

} // namespace

class TableTokenizerTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Qt Test runs this once before the other test functions. The handler answers at once, so a
  // refused table does not wait for a person.
  void initTestCase() {
    // The refused tables' closing message says nothing the test reads.
    VelSetMessageBoxHandler(
        [](const char *, const char *, int32_t) -> int32_t { return VEL_IDOK; });
  }

  void tokenClasses_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tokens");
    QTest::newRow("comment") << "'a' > 'b' c the rest"
                             << "String['a'] Wedge[>] String['b'] Comment[c the rest]";
    // A c opens a comment only when it stands alone outside quotes: neither the quoted c nor the
    // first letter of cont does, while the capital C does.
    QTest::newRow("c in quotes and cont are no comment")
        << "'c' > cont(x) C"
        << "String['c'] Wedge[>] Keyword[cont] StoreName[x] Comment[C]";
    QTest::newRow("strings, one unmatched") << "\"it's\" > 'x"
                                            << "String[\"it's\"] Wedge[>] String['x]";
    QTest::newRow("numbers in every notation")
        << "65 0101 d65 0d65 x41 0x41 u20AC 0u20AC D9 X4f U1 0 >"
        << "Number[65] Number[0101] Number[d65] Number[0d65] Number[x41] Number[0x41] "
           "Number[u20AC] Number[0u20AC] Number[D9] Number[X4f] Number[U1] Number[0] Wedge[>]";
    // The 8 has no prefix and is no octal digit, unlike 65 and 0101 above; dup and d begin like
    // decimal numbers but have no digits after the d.
    QTest::newRow("words that only look like numbers")
        << "> 8 dup use(g) utf8 d"
        << "Wedge[>] Unknown[8] Keyword[dup] Keyword[use] GroupName[g] Keyword[utf8] Unknown[d]";
    QTest::newRow("a second wedge is no keyword")
        << "'a' > 'b' > 'c'"
        << "String['a'] Wedge[>] String['b'] Unknown[>] String['c']";
    QTest::newRow("keywords of both sides, any case")
        << "any(vowels) PREC(cons) > Store(out) nl tab"
        << "Keyword[any] StoreName[vowels] Keyword[PREC] StoreName[cons] Wedge[>] "
           "Keyword[Store] StoreName[out] Keyword[nl] Keyword[tab]";
    // An unknown word takes its parentheses along as one token, where a known keyword gives a
    // separate token for the name.
    QTest::newRow("a keyword of the other side") << "dup > any(v)"
                                                 << "Unknown[dup] Wedge[>] Unknown[any(v)]";
    // Without a wedge the line is read by the rules of the replacement side, so prec, a keyword of
    // the search side, is unknown here.
    QTest::newRow("a line without a wedge is a replacement")
        << "  out(x) prec(y)"
        << "Keyword[out] StoreName[x] Unknown[prec(y)]";
    // The keyword decides the class of each name in its parentheses, which is why a and b after
    // incl are both group names.
    QTest::newRow("names by their keyword")
        << "> if(on) set(done) group(g) do(proc) incl(a, b) store(x,y)"
        << "Wedge[>] Keyword[if] SwitchName[on] Keyword[set] SwitchName[done] Keyword[group] "
           "GroupName[g] Keyword[do] DefineName[proc] Keyword[incl] GroupName[a] GroupName[b] "
           "Keyword[store] StoreName[x] StoreName[y]";
    QTest::newRow("define") << "define(proc) > 'x'"
                            << "Keyword[define] DefineName[proc] Wedge[>] String['x']";
    QTest::newRow("counts and doublebyte numbers")
        << "> back(3,2) fwd doublebyte(d129,x40)"
        << "Wedge[>] Keyword[back] Number[3] Number[2] Keyword[fwd] Keyword[doublebyte] "
           "Number[d129] Number[x40]";
    QTest::newRow("begin") << "begin > utf8 store(x)"
                           << "Begin[begin] Wedge[>] Keyword[utf8] Keyword[store] StoreName[x]";
    QTest::newRow("group header") << "group(main) c the main group"
                                  << "GroupHeader[group] GroupName[main] Comment[c "
                                     "the main group]";
    // Any text after the parentheses, other than a comment as in the row above, turns the header
    // into an ordinary keyword.
    QTest::newRow("group in a replacement is no header")
        << "group(main) 'x'"
        << "Keyword[group] GroupName[main] String['x']";
    // The wedge inside the parentheses is swallowed with them, so no Wedge token comes out.
    QTest::newRow("stray parentheses hide a wedge") << "(a > b) 'x'"
                                                    << "Stranded[(a > b)] String['x']";
    QTest::newRow("stray parentheses before a wedge")
        << "'a' (x) > 'b'"
        << "String['a'] Stranded[(x)] Wedge[>] String['b']";
    // The rest of the line is a single token that starts right behind the keyword, hence the blank
    // before the quote.
    QTest::newRow("nothing after font is compiled") << "> font 'x'"
                                                    << "Wedge[>] Keyword[font] NotCompiled[ 'x']";
    QTest::newRow("an unknown keyword") << "> stor(x)"
                                        << "Wedge[>] Unknown[stor(x)]";
  }
  void tokenClasses() {
    QFETCH(QString, line);
    QFETCH(QString, tokens);
    QCOMPARE(tokensOf(line), tokens);
  }

  void linesAfterFontAreNotCompiled() {
    QCOMPARE(tokensOf("'a' > 'b'", LineState::AfterFont), QString("NotCompiled['a' > 'b']"));
  }

  // Per line: B in the begin section, T not, F after font.
  void stateCarriedFromLineToLine_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("states");
    // Read by letter: the first comment is outside (T), the begin line and the two after it are
    // inside (B), and group(main) ends the section on its own line (T). The font line already
    // counts as F, and the line after it stays F although it has a wedge.
    QTest::newRow("begin section up to a group header or the first change")
        << QStringList{"c heading", "begin > utf8", "  store(x) 'a'", "c in begin", "group(main)",
                       "'a' > 'b'", "  'more'",     "'c' > font",     "'d' > 'e'"}
        << "TBBBTTTFF";
    QTest::newRow("begin without a wedge opens nothing")
        << QStringList{"begin", "'a'", "'b' > 'c'"} << "TTT";
    QTest::newRow("begin on the replacement side opens nothing")
        << QStringList{"'a' > begin", "'b'"} << "TT";
  }
  void stateCarriedFromLineToLine() {
    QFETCH(QStringList, lines);
    QFETCH(QString, states);
    TableTokenizer tokenizer;
    std::vector<TableToken> tokens;
    LineState state = LineState::Table;
    QString seen;
    for (const QString &line : lines) {
      bool inBegin = false;
      state = tokenizer.tokenize(line, state, tokens, &inBegin);
      // The state is the one after the line, so a line that contains font is itself marked F, and
      // F wins over B.
      seen += state == LineState::AfterFont ? u'F' : inBegin ? u'B' : u'T';
    }
    QCOMPARE(seen, states);
  }

  // Every keyword of the command table, on each side it stands on, with an
  // argument of its kind: the tokenizer calls it a keyword and its argument
  // by its name list, and the engine compiles the same line without an
  // "Unrecognized keyword". The control lines show the engine would say so.
  void everyKeywordOfTheCommandTable() {
    int checked = 0;
    for (const EngineCommandRow &row : engine_command::kRows) {
      if (row.form == engine_command::NotKeyword) {
        continue;
      }
      const QString word = QString::fromLatin1(row.keyword.data(), qsizetype(row.keyword.size()));
      QString argument;
      // The keyword begin has a token class of its own; the other words share Keyword.
      QString expected = QStringLiteral("%1[%2]").arg(word == "begin" ? "Begin" : "Keyword", word);
      if (row.form == engine_command::Counts || row.form == engine_command::Doublebyte) {
        argument = "(2)";
        expected += " Number[2]";
      } else if (row.form == engine_command::Names) {
        argument = "(n)";
        // Indexed by the row's nameList, 1 to 4; the empty entry only fills place 0. A further
        // name list needs its class added here, or the index runs past the array.
        const char *names[] = {"", "StoreName", "SwitchName", "GroupName", "DefineName"};
        expected += QStringLiteral(" %1[n]").arg(names[row.nameList]);
      }
      // The sides are bits, so a keyword that stands on both is checked twice, once in each
      // position.
      for (unsigned side : {engine_command::Search, engine_command::Replace}) {
        if ((row.sides & side) == 0) {
          continue;
        }
        const bool search = side == engine_command::Search;
        // For a word w that takes counts, the search line is "w(2) > 'a'" and should give
        // "Keyword[w] Number[2] Wedge[>] String['a']"; the replacement line has the same parts
        // with w last.
        const QString line = search ? word + argument + " > 'a'" : "'a' > " + word + argument;
        const QString tokens =
            search ? expected + " Wedge[>] String['a']" : "String['a'] Wedge[>] " + expected;
        QCOMPARE(tokensOf(line), tokens);
        const QStringList errors = engineErrors(line.toLatin1() + "\n");
        // Only this one message counts. Other errors may occur, as when do(n) names a define the
        // one-line table lacks.
        QVERIFY2(!errors.join(u'\n').contains("Unrecognized keyword"), qPrintable(line));
        ++checked;
      }
    }
    // Guards against a pass with nothing tested, as when the table is empty or its rows are all
    // skipped.
    QVERIFY2(checked > 0, "the command table was read");
    // One keyword on the wrong side each way and one word that is no keyword: without them the
    // loop above would also pass if the engine worded its message differently.
    for (const char *control : {"> any(v)", "dup > 'a'", "> stor(x)"}) {
      QVERIFY(tokensOf(control).contains("Unknown["));
      QVERIFY(
          engineErrors(QByteArray(control) + "\n").join(u'\n').contains("Unrecognized keyword"));
    }
  }
};

QTEST_MAIN(TableTokenizerTest)
#include "table_tokenizer_test.moc"
