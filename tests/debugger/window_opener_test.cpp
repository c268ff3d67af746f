// Opening the document windows without a main window: what each window
// brings with it (the table's profile, the files' texts) and what it tells
// its host (the table window opened, right-click menus, output lines,
// status messages).
#include "scratch_app_context.h"
#include "test_files.h"
#include "windows/document_windows.h"
#include "windows/input_view.h"
#include "windows/output_view.h"
#include "windows/table_profile.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"
#include "windows/window_opener.h"

#include <QMdiArea>
#include <QTest>

namespace {

struct Host : WindowOpenerHost, DocumentWindowHost {
  MessagePort &messages;
  TableProfile *profile = nullptr;
  DocumentWindows *windows = nullptr;
  std::vector<DocumentWindow *> tablesAnnounced;
  std::vector<int> outputLines;
  std::vector<int> watchLines;
  std::vector<std::vector<MenuItem>> popups;
  QStringList statusMessages;

  explicit Host(MessagePort &port) : messages(port) {}

  DocumentWindowHost &frameHost() override { return *this; }
  void showPopup(const std::vector<MenuItem> &items, const QPoint &) override {
    popups.push_back(items);
  }
  void setMessageText(const QString &message) override { statusMessages.append(message); }
  void announceTableWindow(DocumentWindow *child) override { tablesAnnounced.push_back(child); }
  void announceOutputLine(int line) override { outputLines.push_back(line); }
  void announceWatchLine(int line) override { watchLines.push_back(line); }

  bool debugRunning() const override { return false; }
  MessagePort &messagePort() override { return messages; }
  bool mayCloseDocument(DocumentWindow &) override { return true; }
  void childClosing(DocumentWindow &child) override {
    if (child.kind() == WindowKind::Table) {
      profile->close();
    }
    windows->forget(child);
  }
};

struct Fixture : ScratchAppContext {
  QMdiArea area;
  DocumentWindows windows{area, settings, state};
  TableProfile profile{context, windows};
  Host host{messages};
  WindowOpener opener{context, windows, profile, host};

  Fixture() {
    host.profile = &profile;
    host.windows = &windows;
    state.inputPath = path("input.txt");
    state.outputPath = path("out.txt");
  }
};

bool sameItems(const std::vector<MenuItem> &a, const std::vector<MenuItem> &b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const MenuItem &x, const MenuItem &y) {
                      return x.separator == y.separator && x.command == y.command;
                    });
}

} // namespace

class WindowOpenerTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void theTableWindowComesWithItsProfileAndGivesItBack() {
    Fixture f;
    writeText(f.path("table.vlt"), "'a' > 'b'\n'c' > 'd'\n");
    {
      Breakpoints saved;
      saved.set(2);
      WatchList watches;
      watches.add(QStringLiteral("s"), WatchKind::Store);
      IniFile profile(f.path("table.vdp"));
      saved.writeProfile(profile);
      watches.write(profile);
    }
    f.opener.openWatchWindow();
    DocumentWindow *table = f.opener.openTableWindow(f.path("table.vlt"));
    QVERIFY(table != nullptr);
    QCOMPARE(f.windows.table(), table);
    QCOMPARE(f.host.tablesAnnounced, std::vector<DocumentWindow *>{table});
    QCOMPARE(table->view()->viewText(), QStringLiteral("'a' > 'b'\n'c' > 'd'\n"));
    QCOMPARE(f.breakpoints.lines(), std::vector<int>{2});
    auto *watch = qobject_cast<WatchDocument *>(f.windows.watch()->document());
    QCOMPARE(watch->watches().stores(), QStringList{"s"});
    QCOMPARE(f.state.recentFiles, QStringList{f.path("table.vlt")});

    f.breakpoints.set(1);
    table->close();
    QVERIFY(f.windows.table() == nullptr);
    QVERIFY(f.breakpoints.lines().empty());
    QVERIFY(watch->watches().stores().isEmpty());
    QVERIFY(f.state.profilePath.isEmpty());
    const IniFile written(f.path("table.vdp"));
    QCOMPARE(written.readString("BreakPoints", "BreakPoint1"), QStringLiteral("1"));
    QCOMPARE(written.readString("BreakPoints", "BreakPoint2"), QStringLiteral("2"));
    QCOMPARE(written.readString("Stores", "Store1"), QStringLiteral("s"));
  }

  void anUnreadableTableOpensNoWindow() {
    Fixture f;
    f.breakpoints.set(3);
    QVERIFY(f.opener.openTableWindow(f.path("missing.vlt")) == nullptr);
    QVERIFY(f.windows.table() == nullptr);
    QVERIFY(f.area.subWindowList().isEmpty());
    QVERIFY(f.host.tablesAnnounced.empty());
    QCOMPARE(f.breakpoints.lines(), std::vector<int>{3});
  }

  void theWindowsSpeakToTheirHost() {
    Fixture f;
    writeText(f.path("input.txt"), "caf\xe9\n");
    writeText(f.path("out.txt"), "done\n");
    DocumentWindow *input = f.opener.openInputWindow();
    QCOMPARE(input->view()->viewText(), QStringLiteral("caf\u00e9\n"));
    QCOMPARE(f.host.statusMessages,
             QStringList{"input.txt is not UTF-8 text: it is shown one character per byte "
                         "(Latin-1)."});
    DocumentWindow *output = f.opener.openOutputWindow();
    QCOMPARE(output->view()->viewText(), QStringLiteral("done\n"));
    Q_EMIT qobject_cast<OutputView *>(output->view())->lineDoubleClicked(2);
    QCOMPARE(f.host.outputLines, std::vector<int>{2});

    DocumentWindow *table = f.opener.newTableWindow();
    QVERIFY(f.state.profilePath.isEmpty());
    QCOMPARE(f.host.tablesAnnounced, std::vector<DocumentWindow *>{table});
    f.area.setActiveSubWindow(input);
    Q_EMIT qobject_cast<TableView *>(table->view())->popupRequested(QPoint());
    // The table window comes to the front under its menu.
    QCOMPARE(f.area.activeSubWindow(), table);
    DocumentWindow *watch = f.opener.openWatchWindow();
    Q_EMIT qobject_cast<WatchView *>(watch->view())->popupRequested(QPoint());
    QCOMPARE(f.host.popups.size(), std::size_t(2));
    QVERIFY(sameItems(f.host.popups[0], tablePopupItems()));
    QVERIFY(sameItems(f.host.popups[1], watchPopupItems()));
  }
};

QTEST_MAIN(WindowOpenerTest)
#include "window_opener_test.moc"
