// The toolbar: buttons, images, tool tips and the search box.
#include "windows/edit_bar.h"

#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "resources/find_texts.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <cstring>

namespace {

using Id = CommandId;

// A button image: the picture of the desktop's icon theme under its
// freedesktop name, where there is such a name and the theme has it; else
// one of the style's standard pictures, or a glyph drawn on a coloured
// tile for the commands the style has no picture for.
struct ButtonImage {
  CommandId command;
  const char *themeName;           // empty: no freedesktop name fits
  QStyle::StandardPixmap standard; // SP_CustomBase: draw the glyph
  // Used only with kDrawn; the rows with a standard picture leave it empty.
  const char *glyph;
  // Alpha comes first and is used, so a drawn tile needs ff there to be opaque.
  QRgb colour;
};

// A marker in the table, never passed to the style as a picture to fetch.
constexpr QStyle::StandardPixmap kDrawn = QStyle::SP_CustomBase;
constexpr int kImageSize = 24;

// Searched by command, so the order of the rows does not matter; the order on the bar comes from
// editBarLayout.
const ButtonImage kImages[] = {
    {Id::NewVelTable, "document-new", QStyle::SP_FileIcon, "", 0},
    {Id::Save, "document-save", QStyle::SP_DialogSaveButton, "", 0},
    {Id::Find, "edit-find", kDrawn, "?", 0xff2060c0},
    {Id::SetFont, "preferences-desktop-font", kDrawn, "A", 0xff803080},
    {Id::Cut, "edit-cut", kDrawn, "X", 0xffc03030},
    {Id::Copy, "edit-copy", kDrawn, "C", 0xff3070c0},
    {Id::Paste, "edit-paste", kDrawn, "P", 0xff308030},
    {Id::Print, "document-print", kDrawn, "Pr", 0xff505050},
    {Id::PrintPreview, "document-print-preview", kDrawn, "Pv", 0xff406080},
    {Id::Go, "media-playback-start", QStyle::SP_MediaPlay, "", 0},
    {Id::Restart, "view-refresh", QStyle::SP_BrowserReload, "", 0},
    {Id::AbortProcessing, "process-stop", QStyle::SP_MediaStop, "", 0},
    {Id::SingleStep, "go-down", QStyle::SP_ArrowDown, "", 0},
    {Id::RunToCursor, "go-jump", QStyle::SP_MediaSeekForward, "", 0},
    {Id::ToggleBreakpoint, "", kDrawn, "\u25cf", 0xffc02020},
    {Id::ShowBreakpoints, "", kDrawn, "B", 0xffc02020},
    {Id::QuickWatch, "", kDrawn, "W", 0xff208080},
    {Id::DeleteWatch, "", kDrawn, "-W", 0xff208080},
    {Id::About, "help-about", QStyle::SP_MessageBoxInformation, "", 0},
};

QPixmap drawnImage(const ButtonImage &image) {
  QPixmap pixmap(kImageSize, kImageSize);
  // A new pixmap has undefined content, so the area around the tile must be cleared first.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(image.colour));
  // 1 + 22 + 1 makes the 24 of kImageSize, leaving a clear pixel on each side; a change of that
  // size needs new numbers here.
  painter.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
  QFont font = QApplication::font();
  font.setBold(true);
  // Two letters such as Pr get 10 pixels so that they fit the tile, a single letter such as A gets
  // 14.
  font.setPixelSize(std::strlen(image.glyph) > 1 ? 10 : 14);
  painter.setFont(font);
  // The tile was drawn without a pen to have no outline; the text needs one.
  painter.setPen(Qt::white);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(image.glyph));
  return pixmap;
}

// The same picture without its colour, for the grey set.
QPixmap greyImage(const QPixmap &pixmap) {
  QImage grey = pixmap.toImage();
  // The transparency is saved first because the greyscale format has no alpha channel. The way
  // back to ARGB32 gives the pixels room for it again.
  const QImage alpha = grey.convertToFormat(QImage::Format_Alpha8);
  grey = grey.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) {
      QColor c = grey.pixelColor(x, y);
      // Without this a fully transparent corner would come out as an opaque pixel.
      c.setAlpha(alpha.pixelColor(x, y).alpha());
      grey.setPixelColor(x, y, c);
    }
  }
  return QPixmap::fromImage(grey);
}

QIcon fallbackIcon(const ButtonImage &image, const QStyle &style) {
  return image.standard == kDrawn ? QIcon(drawnImage(image)) : style.standardIcon(image.standard);
}

} // namespace

// Finds the command's row, takes the theme's picture or the fallback, and turns it grey when
// colour is off.
QIcon editBarIcon(CommandId command, bool color, const QStyle &style) {
  for (const ButtonImage &image : kImages) {
    if (image.command != command) {
      continue;
    }
    const QString themeName = QString::fromLatin1(image.themeName);
    QIcon icon = !themeName.isEmpty() && QIcon::hasThemeIcon(themeName)
                     ? QIcon::fromTheme(themeName)
                     : fallbackIcon(image, style);
    if (!color) {
      // The grey icon holds a single picture of 24 by 24, the size the bar shows.
      icon = QIcon(greyImage(icon.pixmap(kImageSize, kImageSize)));
    }
    return icon;
  }
  // A command without a row gets an empty icon, not an error.
  return QIcon();
}

// Built at the first call and kept, so the reference stays valid for later callers.
const std::vector<EditBarEntry> &editBarLayout() {
  static const std::vector<EditBarEntry> layout = [] {
    // The command of a gap is only a filler; readers must test separator first, as EditBar does.
    const EditBarEntry gap{true, Id::Find};
    auto button = [](CommandId id) { return EditBarEntry{false, id}; };
    return std::vector<EditBarEntry>{button(Id::NewVelTable),
                                     button(Id::Save),
                                     gap,
                                     button(Id::Find),
                                     button(Id::SetFont),
                                     gap,
                                     button(Id::Cut),
                                     button(Id::Copy),
                                     button(Id::Paste),
                                     gap,
                                     button(Id::Print),
                                     button(Id::PrintPreview),
                                     gap,
                                     button(Id::Go),
                                     button(Id::Restart),
                                     button(Id::AbortProcessing),
                                     button(Id::SingleStep),
                                     button(Id::RunToCursor),
                                     gap,
                                     button(Id::ToggleBreakpoint),
                                     button(Id::ShowBreakpoints),
                                     gap,
                                     button(Id::QuickWatch),
                                     button(Id::DeleteWatch),
                                     gap,
                                     button(Id::About)};
  }();
  return layout;
}

SearchBox::SearchBox(MessagePort &messages, QWidget *parent)
    : QComboBox(parent), messages_(messages) {
  setObjectName(QStringLiteral("searchBox"));
  setAccessibleName(findUiText(FindText::SearchBoxName));
  setEditable(true);
  // The box does not add entered texts to its list by itself.
  setInsertPolicy(QComboBox::NoInsert);
  setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  setFixedWidth(boxWidth);
  // Typing goes to the inner line edit, which would handle Return and Escape before the box sees
  // them; the filter gets them first.
  lineEdit()->installEventFilter(this);
}

// Covers keys that reach the box itself, by the same rules as those caught in the line edit.
void SearchBox::keyPressEvent(QKeyEvent *event) {
  if (!handleKey(*event)) {
    QComboBox::keyPressEvent(event);
  }
}

bool SearchBox::eventFilter(QObject *watched, QEvent *event) {
  if (watched == lineEdit() && event->type() == QEvent::KeyPress &&
      handleKey(*static_cast<QKeyEvent *>(event))) {
    // True ends the event here, so neither the line edit nor the combo box acts on the key again.
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}

// True means the key is used up, even when nothing was searched for.
bool SearchBox::handleKey(const QKeyEvent &key) {
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    // A held Return repeats; the repeats are swallowed, so one press makes one search or one beep.
    if (!key.isAutoRepeat()) {
      const QString text = currentText();
      if (text.isEmpty()) {
        messages_.beep(MessageIcon::Warning);
      } else {
        Q_EMIT searchRequested(text);
        // With the text selected, the next typing replaces it, while another Return searches for
        // it again.
        lineEdit()->selectAll();
      }
    }
    return true;
  }
  if (key.key() == Qt::Key_Escape) {
    Q_EMIT leaveRequested();
    return true;
  }
  return false;
}

EditBar::EditBar(const std::function<QAction *(CommandId)> &actionOf, MessagePort &messages,
                 bool color, bool toolTips, QWidget *parent)
    : QToolBar(findUiText(FindText::ToolbarName), parent), searchBox_(new SearchBox(messages)),
      findButton_(new QToolButton), toolTips_(toolTips) {
  setObjectName(QStringLiteral("editBar"));
  setIconSize(QSize(kImageSize, kImageSize));
  for (const EditBarEntry &entry : editBarLayout()) {
    if (entry.separator) {
      addSeparator();
      continue;
    }
    // actionOf must give an action for every button of the layout, as the result is used without a
    // test.
    QAction *action = actionOf(entry.command);
    // The icon belongs to the action, so other widgets that show the same action take it over too.
    action->setIcon(editBarIcon(entry.command, color, *style()));
    if (entry.command == Id::Find) {
      // The Find button and the search box share the fourth place.
      findButton_->setDefaultAction(action);
      // The two widgets were made without a parent; addWidget gives them to the toolbar and
      // returns the actions that control their visibility.
      findButtonAction_ = addWidget(findButton_);
      searchBoxAction_ = addWidget(searchBox_);
      findButton_->installEventFilter(this);
      continue;
    }
    addAction(action);
    // Tool tip events go to the button under the mouse, so the filter has to sit on each button,
    // not on the bar.
    widgetForAction(action)->installEventFilter(this);
  }
  connect(this, &QToolBar::orientationChanged, this, &EditBar::placeSearchBox);
  // The signal comes only with a later change, so the first state is set by hand.
  placeSearchBox(orientation());
}

bool EditBar::searchBoxShown() const { return searchBoxAction_->isVisible(); }

// Exactly one of the two is shown: the wide box on a horizontal bar, the button on a vertical one.
// A toolbar widget is hidden through its action, not directly.
void EditBar::placeSearchBox(Qt::Orientation orientation) {
  const bool horizontal = orientation == Qt::Horizontal;
  searchBoxAction_->setVisible(horizontal);
  findButtonAction_->setVisible(!horizontal);
}

bool EditBar::eventFilter(QObject *watched, QEvent *event) {
  // Swallowing the event keeps the tip from appearing while the action keeps its text; all other
  // events pass on.
  if (event->type() == QEvent::ToolTip && !toolTips_) {
    return true; // tool tips are turned off
  }
  return QToolBar::eventFilter(watched, event);
}
