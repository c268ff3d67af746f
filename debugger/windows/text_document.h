// TextDocument: what the four document windows share: the file path, the
// title and the modified flag of the text in the window's view. Each
// document has exactly one view, made with the document.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class EditView;

class TextDocument : public QObject {
  Q_OBJECT
public:
  explicit TextDocument(QObject *parent = nullptr) : QObject(parent) {}

  void attachView(EditView *view) { view_ = view; }
  EditView *view() const { return view_; }

  const QString &path() const { return path_; }
  void setPath(const QString &path) { path_ = path; }
  const QString &title() const { return title_; }
  void setTitle(const QString &title);

  bool isModified() const;
  void setModified(bool modified);

  // The file's bytes, or nothing when it cannot be read.
  static bool readBytes(const QString &path, QByteArray &bytes);
  // Writes the view's text back in the form it was read (a view showing a
  // big file in part copies the whole file); false on failure, which leaves
  // the old file untouched.
  bool writeTo(const QString &path);

Q_SIGNALS:
  void titleChanged();

private:
  QPointer<EditView> view_;
  QString path_;
  QString title_;
};
