// MainWindow: the main window. It holds the MDI area with the document
// windows (each kind at most once), builds its actions, menus and keys
// from the command table, shows the status bar, keeps every command's
// enabled and checked state current and carries out the window, font and
// view commands. Opening the document windows is WindowOpener's, keeping
// and arranging them DocumentWindows', the File menu FileCommands'.
#pragma once

#include "platform/current_files.h"
#include "resources/menu_popup.h"
#include "session/app_context.h"
#include "session/command_state.h"
#include "session/status_message.h"
#include "windows/document_window.h"
#include "windows/window_opener.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class InputDocument;
class OutputDocument;
class TableDocument;
class WatchDocument;
class TableView;
class QMenu;
class EditBar;
class DocumentWindows;
class FileCommands;
class TableViewChoices;
class TableProfile;
class FindReplace;
class ViewPrinting;

class MainWindow : public QMainWindow, public DocumentWindowHost, public WindowOpenerHost {
  Q_OBJECT
public:
  explicit MainWindow(AppContext &app);
  ~MainWindow() override;

  QAction *action(CommandId id) const { return actions_[commandIndex(id)]; }
  // Runs a command unless it is disabled at this moment.
  void runCommand(CommandId id);
  // The idle processing: every command's state, the line pane, the caption.
  void updateCommandStates();
  const CommandStates &commandStates() const { return states_; }
  MenuBarId currentMenuBar() const { return menuBar_; }
  // Debug commands go to the run controller.
  void setDebugCommandHandler(std::function<void(CommandId)> handler);
  // Adds what the Debug commands' rules need to the command context.
  void setCommandContextExtension(std::function<void(CommandContext &)> extension);

  QMdiArea *mdiArea() const { return mdi_; }
  DocumentWindow *childWindow(WindowKind kind) const;
  DocumentWindow *activeChild() const;
  TableDocument *tableDocument() const;
  InputDocument *inputDocument() const;
  OutputDocument *outputDocument() const;
  WatchDocument *watchDocument() const;
  // The table window's view; null while no table window is open.
  TableView *tableView() const;

  // The child's place from the settings; false when they hold none.
  bool applySavedPlacement(DocumentWindow *child);

  // The settings written while the main window closes are held until
  // the exit has written its own; this writes them all, once.
  void releaseExitSettings();

  // Tile: table, input, watch, output in that order. A maximized child
  // stays maximized when `keepMaximized`.
  void tileWindows(bool keepMaximized = false);
  void cascadeWindows();
  // Brings the windows to the front from the top left to the bottom right
  // (by their top, then their left edge), a maximized one last, and makes
  // the front one active.
  void stackByPlace();

  // Closes a document window without asking about unsaved changes.
  void closeWithoutQuestion(DocumentWindow *child);
  // Brings a document window to the front, restoring it when minimized.
  void activate(DocumentWindow *child);
  // Change File: the table window to the front, else Open Vel Table.
  void showTableWindow();
  FileCommands &fileCommands() const { return *files_; }
  DocumentWindows &documentWindows() const { return *windows_; }
  WindowOpener &windowOpener() const { return *opener_; }
  TableProfile &tableProfile() const { return *profile_; }

  // A window's right-click menu, made of the commands' own actions.
  QMenu *createPopup(const std::vector<MenuItem> &items, QWidget *parent);

  QLabel *pane(int index) const { return panes_[index]; }
  EditBar *editBar() const { return editBar_; }
  FindReplace &findReplace() const { return *find_; }
  ViewPrinting &printing() const { return *printing_; }
  // Pane 0: a message that stands until the next prompt, the run's
  // status beneath it, and the command prompts over both.
  void setMessageText(const QString &text) override;
  // Saves the table or input window's text; Save As, and Save of a table
  // without a name, ask for the file first. False when cancelled or failed
  // (after saying why).
  bool saveDocument(DocumentWindow &child, bool askForName = false);
  void setRunStatus(const QString &status);
  // The status bar's input position pane: where in the input file the
  // match of a stop is; empty (and hidden) otherwise.
  void setInputPosition(const QString &position);
  QLabel *inputPositionPane() const { return inputPositionPane_; }
  void setPrompt(const QString &prompt);
  QString messageText() const;

  // DocumentWindowHost
  bool debugRunning() const override;
  MessagePort &messagePort() override { return app_.messages; }
  bool mayCloseDocument(DocumentWindow &child) override;
  void childClosing(DocumentWindow &child) override;

  // WindowOpenerHost
  DocumentWindowHost &frameHost() override { return *this; }
  void showPopup(const std::vector<MenuItem> &items, const QPoint &globalPosition) override;
  void announceTableWindow(DocumentWindow *child) override { Q_EMIT tableWindowOpened(child); }
  void announceOutputLine(int line) override { Q_EMIT outputLineDoubleClicked(line); }
  void announceWatchLine(int line) override { Q_EMIT watchLineDoubleClicked(line); }

Q_SIGNALS:
  // The user agreed to end the program while a run is active.
  void quitDuringRun();
  // A table window was opened, with its text in place.
  void tableWindowOpened(DocumentWindow *child);
  // A double click on a line (from 1) of the output window.
  void outputLineDoubleClicked(int line);
  // A double click on a line (from 0) of the watch window.
  void watchLineDoubleClicked(int line);

protected:
  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void createActions();
  void createStatusBar();
  void buildMenuBar(MenuBarId bar);
  void onSubWindowActivated();
  CommandContext commandContext() const;
  void dispatch(CommandId id);
  bool runWindowCommand(CommandId id);
  void routeToView(CommandId id);
  // Whether the view's text can be written in its file's encoding; a Latin-1
  // text that cannot is written as UTF-8 when the user agrees.
  bool textFitsItsEncoding(EditView &view, const QString &path);
  // The File menu's list of recent tables, made again before it shows.
  void fillRecentFiles(QMenu *fileMenu);
  void writeLayoutSettings();
  void createEditBar();
  bool routeToSearchBox(CommandId id);

  // Commands.
  void onWindowInput();
  void onWindowOutput();
  void onWindowWatch();
  void onSetFont(bool allWindows);
  void onSetAnimateDelay();
  void onAbout();

  AppContext &app_;
  QMdiArea *mdi_;
  std::array<QAction *, kCommandCount> actions_{};
  CommandStates states_{};
  MenuBarId menuBar_ = MenuBarId::NoChild;
  std::array<QLabel *, 5> panes_{};
  QLabel *inputPositionPane_ = nullptr;
  StatusMessage status_;
  std::unique_ptr<DocumentWindows> windows_;
  std::unique_ptr<TableProfile> profile_;
  std::unique_ptr<WindowOpener> opener_;
  QPointer<DocumentWindow> closingWithoutQuestion_;
  bool closingAll_ = false;
  bool settingsHeldForExit_ = false;
  // The user agreed to end the run by closing the program: from here on the
  // windows close as if no run were active.
  bool closingDuringRun_ = false;
  int toolbarColor_ = 1;
  int toolTips_ = 1;
  EditBar *editBar_ = nullptr;
  std::unique_ptr<FileCommands> files_;
  std::unique_ptr<TableViewChoices> tableViewChoices_;
  std::unique_ptr<FindReplace> find_;
  std::unique_ptr<ViewPrinting> printing_;
  std::vector<QPointer<QAction>> recentFileActions_; // in the File menu, before Exit
  std::function<void(CommandId)> debugCommandHandler_;
  std::function<void(CommandContext &)> contextExtension_;
};
