// The command-line parser: every message it shows, the token rules, -q with
// -a, and joining the program's arguments into the line it reads.
#include "platform/command_line.h"
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"

#include <QTest>

Q_DECLARE_METATYPE(MessageIcon)

namespace {

// The placeholder takes the refused switch letter. The rows fill it with arg(), so they share one
// copy of the text.
const QString kHelp = QStringLiteral(
    "Unrecognized command line switch -%1\nValid parms are -t <change table file>, -o <output "
    "file>, -n (no completion message),\n -q (quietly overwrite), -a (append), <input file>");

// The flags of a parsed line as one short string, e.g. "aqnu" or "".
QString flagsOf(const CommandLine &line) {
  // Letters are added in the fixed order a, q, n, u, whatever the order on the command line: "-u
  // -n" gives "nu".
  QString flags;
  if (line.appendOutput) {
    flags += QLatin1Char('a');
  }
  if (line.quietOverwrite) {
    flags += QLatin1Char('q');
  }
  if (line.noCompletionMessage) {
    flags += QLatin1Char('n');
  }
  if (line.utf8Input) {
    flags += QLatin1Char('u');
  }
  return flags;
}

} // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The lines here make the parser give up. A switch without an argument must be followed by a
  // blank or the end of the line, and -t and -o need a blank before their argument.
  void refusesWithItsMessage_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown letter") << "-x in.txt" << kHelp.arg(QLatin1Char('x'));
    // Switch letters are case-sensitive, so -T is unknown although -t exists.
    QTest::newRow("upper-case letter") << "-T t.vlt" << kHelp.arg(QLatin1Char('T'));
    // Good switches before the bad one do not save the line; the parser still refuses it.
    QTest::newRow("unknown after good ones") << "-a -t t.vlt -z" << kHelp.arg(QLatin1Char('z'));
    // With no letter after the dash, the message shows a blank in its place.
    QTest::newRow("lone dash at the end") << "-n -" << kHelp.arg(QLatin1Char(' '));
    QTest::newRow("character after -a") << "-ab"
                                        << "Unrecognized command line parameter   -ab";
    QTest::newRow("character after -q") << "-q-"
                                        << "Unrecognized command line parameter   -q-";
    QTest::newRow("character after -n") << "-nx in"
                                        << "Unrecognized command line parameter   -nx";
    QTest::newRow("character after -u names -u") << "-uy in"
                                                 << "Unrecognized command line parameter   -uy";
    QTest::newRow("letter after -t") << "-tx.vlt"
                                     << "Blank is required after the -t parameter!";
    // A quote straight after the switch is refused like a letter: quoting the path does not
    // replace the blank.
    QTest::newRow("quote after -o") << "-o\"out\""
                                    << "Blank is required after the -o parameter!";
    const QString noTable = QStringLiteral("No command line argument given for -t "
                                           "parameter!\nPlease pass argument -t <change table "
                                           "file>");
    // The argument counts as missing in three cases with the same message: the line ends, just
    // blanks follow, or the next token starts with a dash.
    QTest::newRow("-t at the end") << "-t" << noTable;
    QTest::newRow("-t and blanks at the end") << "-t   " << noTable;
    QTest::newRow("-t before another switch") << "-t -o out.txt" << noTable;
    QTest::newRow("-o at the end")
        << "-t t.vlt -o"
        << "No command line argument given for -o parameter!\nPlease pass argument -o <output "
           "file>";
  }
  void refusesWithItsMessage() {
    QFETCH(QString, line);
    QFETCH(QString, message);
    ScriptedMessagePort messages;
    CommandLine result;
    QVERIFY(!parseCommandLine(line, result, messages));
    // Comparing the whole list also proves that a refused line shows one message and no more.
    QCOMPARE(messages.texts(), QStringList{message});
    const MessageRequest &box = messages.shown.front();
    QCOMPARE(box.caption, QStringLiteral("Velora Debugger"));
    QCOMPARE(box.icon, MessageIcon::Error);
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QVERIFY(box.owner == nullptr);
    // The box comes with one beep of the same icon.
    QCOMPARE(messages.beeps, std::vector<MessageIcon>{MessageIcon::Error});
  }

  // Switches may come in either order before the input path. The first token that is neither a
  // switch nor a switch's argument is the input path, and it ends the parsing.
  void readsPathsAndFlags_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("flags");
    QTest::newRow("nothing") << "" << QString() << QString() << QString() << "";
    QTest::newRow("only blanks") << "   " << QString() << QString() << QString() << "";
    QTest::newRow("three paths") << "-t t.vlt -o out.txt in.txt"
                                 << "in.txt"
                                 << "t.vlt"
                                 << "out.txt"
                                 << "";
    QTest::newRow("many blanks") << "-o   out.txt    -t  t.vlt   in.txt  "
                                 << "in.txt"
                                 << "t.vlt"
                                 << "out.txt"
                                 << "";
    QTest::newRow("quoted paths with blanks")
        << "-t \"/my tables/a b.vlt\" -o \"out put.txt\" \"/in put/x.txt\""
        << "/in put/x.txt"
        << "/my tables/a b.vlt"
        << "out put.txt"
        << "";
    // Without the quotes, the dash would make this a missing argument for -t.
    QTest::newRow("quoted argument may begin with a dash") << "-t \"-x.vlt\" in"
                                                           << "in"
                                                           << "-x.vlt" << QString() << "";
    // An unclosed quote runs to the end of the line. The -o inside it becomes part of the table's
    // path, so the output path stays empty.
    QTest::newRow("missing closing quote")
        << "-t \"a b.vlt -o x" << QString() << "a b.vlt -o x" << QString() << "";
    // No blank is needed after a closing quote: -n is read as the next switch.
    QTest::newRow("a quote ends its token") << "-t \"a\"-n" << QString() << "a" << QString() << "n";
    // Empty quotes count as a given argument. The table's path is empty, but there is no message,
    // and in.txt is still the input.
    QTest::newRow("empty quotes") << "-t \"\" in.txt"
                                  << "in.txt" << QString() << QString() << "";
    // in.txt ends the parsing, so the -t behind it is not read and the table's path stays empty.
    QTest::newRow("the rest is ignored") << "in.txt -t t.vlt more"
                                         << "in.txt" << QString() << QString() << "";
    QTest::newRow("quoted input, rest ignored") << "\"a b\" c"
                                                << "a b" << QString() << QString() << "";
    QTest::newRow("-a") << "-a in"
                        << "in" << QString() << QString() << "a";
    QTest::newRow("-q") << "-q" << QString() << QString() << QString() << "q";
    QTest::newRow("-n suppresses the completion message") << "-n in"
                                                          << "in" << QString() << QString() << "n";
    QTest::newRow("-u is UTF-8 input only") << "-u in"
                                            << "in" << QString() << QString() << "u";
    QTest::newRow("-n and -u") << "-u -n" << QString() << QString() << QString() << "nu";
    // The last one wins, without a message.
    QTest::newRow("a switch given twice")
        << "-t a.vlt -t b.vlt" << QString() << "b.vlt" << QString() << "";
  }
  void readsPathsAndFlags() {
    QFETCH(QString, line);
    QFETCH(QString, input);
    QFETCH(QString, table);
    QFETCH(QString, output);
    QFETCH(QString, flags);
    ScriptedMessagePort messages;
    CommandLine result;
    QVERIFY(parseCommandLine(line, result, messages));
    QCOMPARE(messages.texts(), QStringList());
    // A null QString equals an empty one, so these comparisons do not tell a path that was not
    // given from one given as empty quotes.
    QCOMPARE(result.inputPath, input);
    QCOMPARE(result.tablePath, table);
    QCOMPARE(result.outputPath, output);
    QCOMPARE(flagsOf(result), flags);
  }

  // Unlike the refusals, this conflict is not fatal: the parser reports it, clears both flags and
  // returns true. It is found in either order and with other switches in between.
  void quietWithAppendCancelsBoth_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("-q -a") << "-q -a in.txt";
    QTest::newRow("-a -q, other switches between") << "-a -n -o out.txt -q in.txt";
  }
  void quietWithAppendCancelsBoth() {
    QFETCH(QString, line);
    ScriptedMessagePort messages;
    CommandLine result;
    QVERIFY(parseCommandLine(line, result, messages));
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Both -q (quietly overwrite) and -a (append) command line "
                                        "parms specified.\nBoth are ignored since they are "
                                        "incompatible!")});
    const MessageRequest &box = messages.shown.front();
    QCOMPARE(box.caption, QStringLiteral("Velora Debugger"));
    // An information box, since the line is still accepted; refused lines get the error icon.
    QCOMPARE(box.icon, MessageIcon::Information);
    QVERIFY(box.owner == nullptr);
    QCOMPARE(messages.beeps, std::vector<MessageIcon>{MessageIcon::Information});
    QVERIFY(!result.quietOverwrite);
    QVERIFY(!result.appendOutput);
    // The rest of the line keeps its effect.
    QCOMPARE(result.inputPath, QStringLiteral("in.txt"));
  }

  void joinsArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("plain") << QStringList{"-t", "t.vlt", "in.txt"} << "-t t.vlt in.txt";
    // Quotes are added just where the parser needs them, around an argument with a blank or an
    // empty one.
    QTest::newRow("with a blank") << QStringList{"-t", "my table.vlt"} << "-t \"my table.vlt\"";
    // Without the quotes the line would read "-o in", and the input file would be taken as the
    // output.
    QTest::newRow("empty") << QStringList{"-o", "", "in"} << "-o \"\" in";
  }
  void joinsArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QCOMPARE(joinArguments(arguments), line);
  }

  // Each argument the shell hands over stays one path, blanks and all.
  void joinedArgumentsParseBack() {
    // The double blank in the output path must come back unchanged, which shows that blanks inside
    // quotes are not merged. The last argument follows the input path, so the parser drops it.
    const QStringList arguments{
        "-u", "-t", "/tables/my table.vlt", "-o", "/out/a  b.txt", "/in/x y.txt", "ignored"};
    ScriptedMessagePort messages;
    CommandLine result;
    // Joining and parsing are tested as a pair: what joinArguments() quotes, parseCommandLine()
    // must unquote to the same path.
    QVERIFY(parseCommandLine(joinArguments(arguments), result, messages));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(result.tablePath, QStringLiteral("/tables/my table.vlt"));
    QCOMPARE(result.outputPath, QStringLiteral("/out/a  b.txt"));
    QCOMPARE(result.inputPath, QStringLiteral("/in/x y.txt"));
    QVERIFY(result.utf8Input);
  }
};

// Messages go to the scripted port instead of real boxes, so no GUI application is needed.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
