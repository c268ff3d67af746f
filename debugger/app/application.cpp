// Application: start-up in the order the windows need it, and the exit.
#include "app/application.h"

#include "app/debug_commands.h"
#include "platform/command_line.h"
#include "platform/engine_message_box.h"
#include "platform/startup_paths.h"
#include "resources/string_table.h"
#include "session/animate_delay_setting.h"
#include "session/recent_files.h"
#include "windows/main_window.h"
#include "windows/table_view.h"

#include <QMdiArea>

namespace {

// Brings the debugger up from its settings file and command line, and puts the settings back at
// exit. start() fills the state and the run first, because the main window and the debug commands
// are built on the context that carries them; openWindows() then restores the windows. The
// engine's message boxes go to the message port for as long as the object lives. writeSettings()
// writes the same state back into the settings opened by start(), so it belongs after a successful
// start, when the event loop has ended.
const QString kSettings = QStringLiteral("Settings");

} // namespace

// The context is built from members declared before it in the class. C++ initialises members in
// declaration order, so the context must stay declared after them.
Application::Application(MessagePort &messages, DialogPort &dialogs)
    : context_{settings_, messages, dialogs, state_, run_, breakpoints_} {
  routeEngineMessageBoxes(&messages);
}

// The commands refer to the frame, and the frame's handlers hold a plain pointer to the commands,
// so the commands go first. Leaving both to the automatic member destruction would run it after
// this body, when the routing is already off.
Application::~Application() {
  debugCommands_.reset();
  mainFrame_.reset();
  routeEngineMessageBoxes(nullptr);
}

bool Application::start(const QStringList &arguments, const QString &settingsPath,
                        const QString &currentDirectory) {
  settings_.open(settingsPath);
  state_ = AppState{};
  run_ = DebugRun{};
  // 3 is the value openWindows() takes for a maximized window, so a settings file without the
  // entry starts maximized.
  state_.showState = settings_.readInt(kSettings, QStringLiteral("ShowCmd"), 3);
  ChildWindowStates states = ChildWindowStates::parse(
      settings_.readString(kSettings, QStringLiteral("ChildWindowsStates")));

  CommandLine commandLine;
  // The paths are completed only after the command line has parsed. Either failure returns before
  // the main window is made, which is how a false result leaves no window open.
  if (!parseCommandLine(joinArguments(arguments), commandLine, context_.messages) ||
      !completePaths(commandLine, settings_, context_.messages, context_.dialogs, states,
                     currentDirectory)) {
    return false;
  }
  state_.inputPath = commandLine.inputPath;
  state_.tablePath = resolveTablePath(commandLine.tablePath);
  state_.outputPath = commandLine.outputPath;
  state_.quietOverwrite = commandLine.quietOverwrite;
  state_.noCompletionMessage = commandLine.noCompletionMessage;
  run_.appendOutput = commandLine.appendOutput;
  run_.utf8Input = commandLine.utf8Input;
  state_.recentFiles = readRecentFiles(settings_);
  state_.pageSetup.load(settings_);
  state_.margin.load(settings_);
  run_.stopInReplacement =
      settings_.readInt(kSettings, QStringLiteral("SingleStepReplacement"), 1) != 0;
  // The value read is kept apart from the one in use. Without a usable entry it stays empty while
  // the run gets kDefaultAnimateDelay, and writeAnimateDelay() is given both at exit.
  animateDelayRead_ = readAnimateDelay(settings_);
  state_.syntaxHighlighting = syntaxHighlightingSetting_.read(settings_);
  state_.inputInContext = inputInContextSetting_.read(settings_);
  state_.watchAll = watchAllSetting_.read(settings_);
  run_.animateDelay = animateDelayRead_.value_or(kDefaultAnimateDelay);

  mainFrame_ = std::make_unique<MainWindow>(context_);
  debugCommands_ = std::make_unique<DebugCommands>(*mainFrame_, context_);
  // The handlers capture this plain pointer; it stays valid until the destructor resets the
  // commands.
  DebugCommands *commands = debugCommands_.get();
  mainFrame_->setDebugCommandHandler([commands](CommandId id) { commands->run(id); });
  mainFrame_->setCommandContextExtension(
      [commands](CommandContext &context) { commands->describe(context); });
  QObject::connect(mainFrame_.get(), &MainWindow::outputLineDoubleClicked, commands,
                   &DebugCommands::goToListedError);
  QObject::connect(mainFrame_.get(), &MainWindow::watchLineDoubleClicked, commands,
                   &DebugCommands::goToCallChainLine);
  return openWindows(states);
}

bool Application::openWindows(const ChildWindowStates &states) {
  MainWindow &frame = *mainFrame_;
  WindowOpener &opener = frame.windowOpener();
  const std::optional<WindowPlacement> placement =
      parsePlacement(settings_.readString(kSettings, QStringLiteral("MainWindowPos")));
  if (placement && placement->normal.isValid()) {
    frame.setGeometry(placement->normal);
  } else {
    frame.resize(1000, 720);
  }
  if (state_.showState == 3) {
    frame.showMaximized();
  } else {
    frame.show();
  }

  // The windows come back where they were left; only when one of them has
  // no place of its own yet are they tiled.
  bool allPlaced = true;
  // 20 stands for a window that stays closed. Such a window leaves allPlaced as it is, so it does
  // not cause tiling.
  if (states.watch != 20) {
    // The placement call stands before the && so that it runs even when an earlier window had no
    // place; the other way round, the first miss would skip the rest.
    allPlaced = frame.applySavedPlacement(opener.openWatchWindow()) && allPlaced;
  }
  if (states.output != 20) {
    allPlaced = frame.applySavedPlacement(opener.openOutputWindow()) && allPlaced;
  }
  if (states.input != 20) {
    allPlaced = frame.applySavedPlacement(opener.openInputWindow()) && allPlaced;
  }
  DocumentWindow *table = opener.openTableWindow(state_.tablePath);
  // Without a table from the given path, the open command gets one try, and the frame is asked
  // again for what came of it.
  if (table == nullptr) {
    frame.runCommand(CommandId::OpenVelTable);
    table = frame.childWindow(WindowKind::Table);
  }
  if (table == nullptr) {
    context_.messages.show({text(StringId::CaptionDebugger),
                            text(StringId::CannotOpenTable).arg(state_.tablePath),
                            MessageIcon::Error, MessageButtons::Ok, nullptr, true});
    // The windows opened above are closed again and the frame is hidden, which keeps the promise
    // that a failed start leaves no window open.
    for (WindowKind kind : {WindowKind::Input, WindowKind::Output, WindowKind::Watch}) {
      if (DocumentWindow *child = frame.childWindow(kind)) {
        child->close();
      }
    }
    frame.hide();
    return false;
  }
  allPlaced = frame.applySavedPlacement(table) && allPlaced;
  if (allPlaced) {
    // The places say nothing of which window was in front: cascaded
    // windows show every title bar when those further down are in front.
    state_.arrangement = Arrangement::AsPlaced;
    frame.stackByPlace();
  } else {
    frame.tileWindows(true);
    frame.mdiArea()->setActiveSubWindow(table);
  }
  return true;
}

void Application::writeSettings() {
  // The exit's settings and those of the main window's close go to disk
  // together, in one write.
  settings_.beginUpdate();
  state_.pageSetup.saveChanges(settings_);
  state_.margin.saveChanges(settings_);
  writeRecentFiles(settings_, state_.recentFiles);
  settings_.writeString(kSettings, QStringLiteral("InputFile"), state_.inputPath);
  settings_.writeString(kSettings, QStringLiteral("OutputFile"), state_.outputPath);
  settings_.writeString(kSettings, QStringLiteral("VelTable"), state_.tablePath);
  settings_.writeInt(kSettings, QStringLiteral("SingleStepReplacement"),
                     run_.stopInReplacement ? 1 : 0);
  writeAnimateDelay(settings_, run_.animateDelay, animateDelayRead_);
  syntaxHighlightingSetting_.writeIfChanged(settings_, state_.syntaxHighlighting);
  inputInContextSetting_.writeIfChanged(settings_, state_.inputInContext);
  watchAllSetting_.writeIfChanged(settings_, state_.watchAll);
  // This stays between beginUpdate() and endUpdate(), or the main window's settings would miss the
  // shared write.
  if (mainFrame_) {
    mainFrame_->releaseExitSettings();
  }
  settings_.endUpdate();
}
