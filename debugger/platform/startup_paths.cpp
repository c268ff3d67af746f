// Completing the start-up paths, the file-dialog requests they share with
// the file commands.
#include "platform/startup_paths.h"

#include <QDir>
#include <QFile>

namespace {

// The enumerators and the texts of kMessages come from the same list in the same order, so an
// enumerator's value is the index of its text.
enum class Message {
#define STARTUP_PATHS_MESSAGE(id, text) id,
#include "resources/startup_paths_messages.def"
#undef STARTUP_PATHS_MESSAGE
};

// The empty u"" joins with the plain literal after it and makes the whole a char16_t string, so
// the list itself can hold ordinary literals.
constexpr const char16_t *kMessages[] = {
#define STARTUP_PATHS_MESSAGE(id, text) u"" text,
#include "resources/startup_paths_messages.def"
#undef STARTUP_PATHS_MESSAGE
};

void show(MessagePort &messages, Message message, const QString &path = QString()) {
  MessageRequest request;
  request.caption = QStringLiteral("Velora Debugger");
  request.text = QString::fromUtf16(kMessages[static_cast<int>(message)]);
  // This is plain text replacement, not printf formatting. Without a path argument a "%s" in the
  // text is replaced by nothing.
  request.text.replace(QLatin1String("%s"), path);
  request.icon = MessageIcon::Error;
  request.beep = true;
  messages.show(request);
}

const QString kSection = QStringLiteral("Settings");
const QString kAllFiles = QStringLiteral("All Files (*)");

bool opensForReading(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly);
}

// The system's reason why a file does not open for reading.
QString whyNotReadable(const QString &path) {
  QFile file(path);
  // Opens the file a second time to get at the error text; the result is empty if the file does
  // open now.
  return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}

// One of the three paths with everything that differs between them.
struct PathSlot {
  // `path` and `state` are references into the caller's objects, so what fillPath() stores in a
  // slot is at once in the command line and the window states.
  QString &path;
  const char *settingKey;
  // A function rather than a finished request, so the request is built just when the dialog is
  // needed.
  FileDialogRequest (*dialog)();
  int &state;
  Message wildcard;
};

// An empty path is taken from the settings, else from its dialog.
bool fillPath(PathSlot &slot, const IniFile &settings, DialogPort &dialogs) {
  if (!slot.path.isEmpty()) {
    return true;
  }
  slot.path = settings.readString(kSection, QLatin1String(slot.settingKey));
  if (!slot.path.isEmpty()) {
    return true;
  }
  const std::optional<QString> chosen = dialogs.chooseFile(slot.dialog());
  if (!chosen) {
    return false;
  }
  slot.path = *chosen;
  // A path from the command line or the settings returns earlier and leaves the state code as it
  // was.
  slot.state = ChildWindowStates::Open;
  return true;
}

QString fullPath(const QString &path, const QString &currentDirectory) {
  // An absolute path is kept and a relative one is joined to the directory, then "." and ".." are
  // resolved in the text: "../a.txt" from "/work/run" becomes "/work/a.txt".
  return QDir::cleanPath(QDir(currentDirectory).absoluteFilePath(path));
}

bool hasWildcard(const QString &path) {
  return path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'));
}

} // namespace

FileDialogRequest inputFileDialog() {
  FileDialogRequest request;
  request.title = QStringLiteral("Set Input File");
  request.filter = kAllFiles;
  request.mustExist = true;
  return request;
}

FileDialogRequest tableFileDialog() {
  FileDialogRequest request;
  request.title = QStringLiteral("Open Vel Table");
  request.filter = QStringLiteral("Vel Tables (*.vel *.vlt);;") + kAllFiles;
  request.defaultSuffix = QStringLiteral("vlt");
  request.mustExist = true;
  return request;
}

FileDialogRequest outputFileDialog() {
  FileDialogRequest request;
  request.title = QStringLiteral("Set Output File");
  request.filter = kAllFiles;
  request.save = true;
  request.askBeforeReplace = true;
  return request;
}

bool completePaths(CommandLine &paths, const IniFile &settings, MessagePort &messages,
                   DialogPort &dialogs, ChildWindowStates &states,
                   const QString &currentDirectory) {
  PathSlot slots[] = {
      {paths.inputPath, "InputFile", inputFileDialog, states.input, Message::InputWildcard},
      {paths.tablePath, "VelTable", tableFileDialog, states.table, Message::TableWildcard},
      {paths.outputPath, "OutputFile", outputFileDialog, states.output, Message::OutputWildcard},
  };
  for (PathSlot &slot : slots) {
    // Slots filled before a cancel keep their new values: when the table dialog is cancelled, an
    // input path just chosen is still in `paths`, with its state set to Open.
    if (!fillPath(slot, settings, dialogs)) {
      return false;
    }
  }
  for (PathSlot &slot : slots) {
    slot.path = fullPath(slot.path, currentDirectory);
  }
  // The separate loops let all three paths be filled and made full before the first is refused.
  // After a wildcard message the caller therefore holds full paths, not the ones it passed in.
  for (PathSlot &slot : slots) {
    if (hasWildcard(slot.path)) {
      show(messages, slot.wildcard);
      return false;
    }
  }
  if (!opensForReading(paths.inputPath)) {
    const QString reason = whyNotReadable(paths.inputPath);
    show(messages, Message::InputNotOpened, paths.inputPath + u'\n' + reason);
    if (const std::optional<QString> chosen = dialogs.chooseFile(inputFileDialog())) {
      // The new choice is made full but not opened here, so a true result does not promise that
      // the input file is readable.
      paths.inputPath = fullPath(*chosen, currentDirectory);
    }
  }
  return true;
}

QString resolveTablePath(const QString &tablePath) {
  if (opensForReading(tablePath)) {
    return tablePath;
  }
  QString trimmed = tablePath;
  // The test for empty must come first, since back() needs at least one character; a name of
  // blanks alone ends as an empty string.
  while (!trimmed.isEmpty() && QStringLiteral(" \t\n").contains(trimmed.back())) {
    trimmed.chop(1);
  }
  // For "rules " this tries "rules.VLT" and then "rules.vlt". The order matters where file names
  // are case-sensitive and both exist: the upper-case one wins.
  for (const QLatin1String suffix : {QLatin1String(".VLT"), QLatin1String(".vlt")}) {
    if (opensForReading(trimmed + suffix)) {
      return trimmed + suffix;
    }
  }
  return tablePath;
}
