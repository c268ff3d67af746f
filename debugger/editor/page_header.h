// The text of a page's header or footer from its template, and the time it
// shows.
#pragma once

#include <QString>
#include <ctime>

// The first "&p" becomes the page number and the first "&f" the file path
// (the caller passes the title for a document without a file); then the
// strftime conversions are made with `time`. The result has at most 127
// characters; when it would not fit it is empty.
QString pageHeaderText(const QString &pageTemplate, int page, const QString &filePath,
                       std::time_t time);

// The time of printing when `timeChoice` is 1 or the document has no file
// (or the file cannot be read); otherwise the file's last modification.
std::time_t pageHeaderTime(int timeChoice, const QString &filePath, std::time_t now);
