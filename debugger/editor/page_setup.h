// The page setup: the header and footer templates and which time each
// shows, kept in the settings section "PageSetup" and written back at exit
// only where a value changed; and PageSetupDialog, the dialog that edits it.
#pragma once

#include <QDialog>
#include <QString>

class IniFile;
class QLineEdit;
class QRadioButton;

struct PageSetupValues {
  QString header = QStringLiteral("File: &f");
  QString footer = QStringLiteral("Page: &p");
  int headerTime = 0; // 0: the file's time, 1: the time of printing
  int footerTime = 0;
};

class PageSetup {
public:
  void load(const IniFile &settings);
  // Writes each value that differs from what was read.
  void saveChanges(IniFile &settings);

  PageSetupValues values;

private:
  PageSetupValues loaded_;
};

class PageSetupDialog : public QDialog {
  Q_OBJECT
public:
  explicit PageSetupDialog(const PageSetupValues &values, QWidget *parent = nullptr);

  PageSetupValues values() const;
  QLineEdit *headerEdit() const { return header_; }
  QLineEdit *footerEdit() const { return footer_; }
  // The "System Time" buttons of the header and the footer.
  QRadioButton *headerSystemTime() const { return headerSystem_; }
  QRadioButton *footerSystemTime() const { return footerSystem_; }

private:
  QLineEdit *header_;
  QLineEdit *footer_;
  QRadioButton *headerSystem_;
  QRadioButton *footerSystem_;
};
