// The compile error list: the F4 / Shift+F4 walk, positions following
// edits, the listing and its double click, and the engine's byte column
// turned into a character index and back.
#include "session/compile_error_list.h"

#include <QTest>

namespace {

// Three errors of a table, as the compile-error callback appends them.
void appendThree(CompileErrorList &errors) {
  // Messages and positions all differ, so a walk's pane text alone tells which entry was reached.
  // The positions ascend, the order the walk and the listing tests expect.
  errors.append(QStringLiteral("first"), 2, 10);
  errors.append(QStringLiteral("second"), 3, 20);
  errors.append(QStringLiteral("third"), 5, 30);
}

// Presses the keys of `keys` ('n' F4, 'p' Shift+F4) and gives each
// press's pane text, with the selected position after an entry's text.
QStringList walk(CompileErrorList &errors, const QString &keys) {
  // The walk moves the list's own current index, so a second call on the same list goes on from
  // where the first one stopped.
  QStringList panes;
  for (const QChar key : keys) {
    // Any character other than 'n' counts as Shift+F4.
    const CompileErrorStep step = key == u'n' ? nextErrorStep(errors) : previousErrorStep(errors);
    // At either end the step carries no entry, and its pane text is then the end or beginning
    // message, kept without a position.
    panes << (step.entry ? QStringLiteral("%1@%2").arg(step.paneText).arg(step.entry->position)
                         : step.paneText);
  }
  return panes;
}

// Reads by index and so leaves the F4 walk where it stands.
QList<int> positions(const CompileErrorList &errors) {
  QList<int> result;
  for (int i = 0; i < errors.count(); ++i) {
    result << errors.at(i).position;
  }
  return result;
}

} // namespace

// Qt Test runs a slot's `_data` partner first, then the slot once for each row. Lists are built
// inside the test functions, so no row sees another's walk or edits.
class CompileErrorsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The rows treat the list as a ring with a stop of its own beyond each end. Such a stop costs
  // one press and shows a message; the next press in the same direction wraps round. A fresh list
  // stands before the first entry, yet Shift+F4 there goes straight to the last one without the
  // beginning message.
  void keysWalkTheList_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("panes");
    const QString end = QStringLiteral("End of error list reached.");
    const QString beginning = QStringLiteral("Beginning of error list reached.");
    QTest::newRow("F4 four times")
        << "nnnn" << QStringList{"first@10", "second@20", "third@30", end};
    QTest::newRow("F4 five times")
        << "nnnnn" << QStringList{"first@10", "second@20", "third@30", end, "first@10"};
    QTest::newRow("Shift+F4 from the start") << "p" << QStringList{"third@30"};
    QTest::newRow("Shift+F4 twice after the first")
        << "npp" << QStringList{"first@10", beginning, "third@30"};
    QTest::newRow("F4 after the beginning")
        << "npn" << QStringList{"first@10", beginning, "first@10"};
    QTest::newRow("Shift+F4 round the list")
        << "ppppp" << QStringList{"third@30", "second@20", "first@10", beginning, "third@30"};
    // The end stop lies one past the last entry, so stepping back from it gives the third error
    // again, not the second.
    QTest::newRow("Shift+F4 after the end")
        << "nnnnp" << QStringList{"first@10", "second@20", "third@30", end, "third@30"};
  }
  void keysWalkTheList() {
    QFETCH(QString, keys);
    QFETCH(QStringList, panes);
    CompileErrorList errors;
    appendThree(errors);
    QCOMPARE(walk(errors, keys), panes);
  }

  void emptyListHasNoEntry() {
    CompileErrorList errors;
    // With nothing to stand on, each press gives the message of its own direction, and the index
    // is back at -1 after the last one.
    QCOMPARE(walk(errors, QStringLiteral("npnp")),
             (QStringList{"End of error list reached.", "Beginning of error list reached.",
                          "End of error list reached.", "Beginning of error list reached."}));
    QCOMPARE(errors.currentIndex(), -1);
  }

  void clearStartsAgain() {
    CompileErrorList errors;
    appendThree(errors);
    // Leaves the walk on the second error, so an index that survived clear() would make the later
    // F4 miss the first entry.
    walk(errors, QStringLiteral("nn"));
    errors.clear();
    QCOMPARE(errors.count(), 0);
    QCOMPARE(errors.currentIndex(), -1);
    appendThree(errors);
    QCOMPARE(walk(errors, QStringLiteral("n")), QStringList{"first@10"});
  }

  // Errors at 10, 12, 20 and 30; one change notification of the text.
  void positionsFollowEdits_data() {
    // An edit removes the characters from position up to, but not including, position + removed.
    // Errors inside that range are dropped, errors at or beyond its end move by added - removed,
    // and earlier ones stay.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("added");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("insertion before every error") << 5 << 0 << 3 << QList<int>{13, 15, 23, 33};
    // Nothing is removed, so the error at 20 is not dropped but pushed along with its text to 22.
    QTest::newRow("insertion at an error's place") << 20 << 0 << 2 << QList<int>{10, 12, 22, 32};
    QTest::newRow("edit after every error") << 40 << 2 << 0 << QList<int>{10, 12, 20, 30};
    QTest::newRow("deletion of one error's text") << 19 << 3 << 0 << QList<int>{10, 12, 27};
    QTest::newRow("deletion of two neighbouring errors") << 9 << 5 << 0 << QList<int>{15, 25};
    // Characters 15 to 19 go; the error at 20 is just outside the range and moves to 15.
    QTest::newRow("deletion ending just before an error")
        << 15 << 5 << 0 << QList<int>{10, 12, 15, 25};
    // Characters 19 to 21 go, and the error at 20 with them, although new text takes their place;
    // 30 moves by 5 - 3 to 32.
    QTest::newRow("replacement over an error") << 19 << 3 << 5 << QList<int>{10, 12, 32};
  }
  void positionsFollowEdits() {
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(int, added);
    QFETCH(QList<int>, expected);
    CompileErrorList errors;
    for (const int at : {10, 12, 20, 30}) {
      errors.append(QStringLiteral("at %1").arg(at), 1, at);
    }
    errors.applyEdit(position, removed, added);
    QCOMPARE(positions(errors), expected);
    QList<int> walked;
    // next() gives nothing at the end stop, which ends the loop. Walking must meet the same
    // entries as reading by index.
    for (auto entry = errors.next(); entry; entry = errors.next()) {
      walked << entry->position;
    }
    QCOMPARE(walked, expected);
  }

  void shiftPositionsDropsWithinTheDeletedText() {
    CompileErrorList errors;
    appendThree(errors);
    // A negative shift stands for a deletion starting at the position: 20 to 24 go, so the error
    // at 20 is dropped and 30 becomes 25.
    errors.shiftPositions(20, -5);
    QCOMPARE(positions(errors), (QList<int>{10, 25}));
  }

  // F4 stood on the last of three errors; the last two are deleted.
  void currentIndexIsClampedAfterDeletion() {
    CompileErrorList errors;
    appendThree(errors);
    walk(errors, QStringLiteral("nnn"));
    // Removes 15 to 34, and with it the errors at 20 and 30. The index was 2 and is clamped to the
    // new count, 1, which is the end stop; F4 therefore wraps to the first error.
    errors.applyEdit(15, 20, 0);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.currentIndex(), 1);
    QCOMPARE(walk(errors, QStringLiteral("np")),
             (QStringList{"first@10", "Beginning of error list reached."}));
  }

  // Each line names the place the error stands at now, as the caller
  // finds it for the entry's position.
  void listing() {
    CompileErrorList errors;
    const auto placeOf = [](int position) { return ErrorPlace{position / 100, position % 100}; };
    // An empty list gives no heading either.
    QCOMPARE(errors.listing(placeOf), QString());
    errors.append(QStringLiteral("Unknown keyword: foo"), 12, 1201);
    // The percent sign must come through as plain text, whatever formatting builds the line.
    errors.append(QStringLiteral("100% wrong"), 12345, 1234512);
    // Line numbers are padded to five places; a sixth digit widens the line and is not cut off.
    errors.append(QStringLiteral("wide"), 123456, 12345699);
    QCOMPARE(errors.listing(placeOf),
             QStringLiteral("======= Compile Errors =======\r\n"
                            "Error at line    12, column 1: Unknown keyword: foo\r\n"
                            "Error at line 12345, column 12: 100% wrong\r\n"
                            "Error at line 123456, column 99: wide\r\n"));
    errors.shiftPositions(0, 100); // a line inserted above them all
    QVERIFY(errors.listing(placeOf).contains(QStringLiteral("Error at line    13, column 1:")));
  }

  // "cd€x", "😀yz": the euro sign takes three bytes, the face four bytes
  // and two UTF-16 units; a Latin-1 file has one byte a character.
  void columnInBytes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("latin1");
    QTest::addColumn<int>("column");
    const QString euro = QStringLiteral("cd\u20acx");
    const QString face = QString::fromUtf8("\xf0\x9f\x98\x80") + QStringLiteral("yz");
    QTest::newRow("line start") << euro << 0 << false << 1;
    QTest::newRow("before the euro sign") << euro << 2 << false << 3;
    // Columns count from 1: c and d take one byte each and the euro sign three, so five bytes lie
    // before column 6.
    QTest::newRow("after the euro sign") << euro << 3 << false << 6;
    QTest::newRow("after the face") << face << 2 << false << 5;
    // The offset is held to the line's end, six bytes in, which gives column 7.
    QTest::newRow("past the line's end") << euro << 9 << false << 7;
    // In UTF-8 the two accented letters would make this column 8.
    QTest::newRow("Latin-1") << QStringLiteral("d\u00e9j\u00e0 vu") << 5 << true << 6;
    // A byte kept from a file that is not UTF-8 throughout is one byte.
    QTest::newRow("after a byte mark") << QStringLiteral("\u03b1\uf7ffx") << 2 << false << 4;
  }
  void columnInBytes() {
    QFETCH(QString, line);
    QFETCH(int, offset);
    QFETCH(bool, latin1);
    QFETCH(int, column);
    QCOMPARE(byteColumn(line, offset, latin1), column);
    // The way back counts UTF-8 bytes, so Latin-1 rows are left out. An offset past the end was
    // held to the line's end and cannot come back as itself.
    if (!latin1 && offset <= line.size()) {
      // The engine's column (from 0) leads back to the same character.
      QCOMPARE(errorPosition(line, 1, column - 1), offset);
    }
  }

  void doubleClickedLine_data() {
    // Listing lines count from 1 and the heading takes the first, so entry i stands on line i + 2.
    QTest::addColumn<int>("listingLine");
    QTest::addColumn<QString>("expected");
    QTest::newRow("heading") << 1 << QString();
    QTest::newRow("first error") << 2 << "first";
    QTest::newRow("last error") << 4 << "third";
    QTest::newRow("below the last") << 5 << QString();
    QTest::newRow("before the text") << 0 << QString();
  }
  void doubleClickedLine() {
    QFETCH(int, listingLine);
    QFETCH(QString, expected);
    CompileErrorList errors;
    appendThree(errors);
    const std::optional<CompileError> entry = errors.entryAtListingLine(listingLine);
    QCOMPARE(entry ? entry->message : QString(), expected);
  }

  void doubleClickLeavesTheWalk() {
    CompileErrorList errors;
    appendThree(errors);
    walk(errors, QStringLiteral("n"));
    // Had the double click moved the walk to the third error, the next F4 would give the end
    // message instead of the second.
    QCOMPARE(errors.entryAtListingLine(4)->message, QStringLiteral("third"));
    QCOMPARE(walk(errors, QStringLiteral("n")), QStringList{"second@20"});
  }

  // "ab" / "cd€x" / "😀yz" / "": the euro sign takes three bytes, the face
  // four bytes and two UTF-16 units.
  void byteColumnToCharacterIndex_data() {
    // Lines count from 1 but byte columns from 0, one less than byteColumn gives for the same
    // place.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    QTest::newRow("start of the text") << 1 << 0 << 0;
    QTest::newRow("end of the first line") << 1 << 2 << 2;
    QTest::newRow("past the first line's end") << 1 << 9 << 2;
    QTest::newRow("start of the second line") << 2 << 0 << 3;
    QTest::newRow("before the euro sign") << 2 << 2 << 5;
    // The sign fills bytes 2 to 4, so a column inside it falls back to its first character, index
    // 5.
    QTest::newRow("inside the euro sign") << 2 << 4 << 5;
    QTest::newRow("after the euro sign") << 2 << 5 << 6;
    // Held to index 7, the line's own newline, so the result does not spill into the third line.
    QTest::newRow("past the second line's end") << 2 << 99 << 7;
    // Index 8 is the start of the face; 9 would split its two UTF-16 units.
    QTest::newRow("inside the face") << 3 << 2 << 8;
    QTest::newRow("after the face") << 3 << 4 << 10;
    QTest::newRow("after the face and y") << 3 << 5 << 11;
    QTest::newRow("empty last line") << 4 << 3 << 13;
    QTest::newRow("line past the text") << 9 << 0 << 13;
  }
  void byteColumnToCharacterIndex() {
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, expected);
    const QString text = QStringLiteral("ab\ncd\u20acx\n") + QString::fromUtf8("\xf0\x9f\x98\x80") +
                         QStringLiteral("yz\n");
    // The expected indexes rest on this layout: the lines start at 0, 3, 8 and 13, the last being
    // empty at the very end.
    QCOMPARE(text.size(), 13);
    QCOMPARE(errorPosition(text, line, column), expected);
  }
};

// Runs without a GUI application, so the code tested here must not need widgets.
QTEST_GUILESS_MAIN(CompileErrorsTest)
#include "compile_error_list_test.moc"
