// The titles of the document windows, made from their file paths.
#pragma once

#include <QString>

QString tableWindowTitle(const QString &tablePath);
QString inputWindowTitle(const QString &inputPath);
QString outputWindowTitle(const QString &outputPath);
