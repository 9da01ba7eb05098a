#pragma once

#include <QString>

// Whether a saved file is a whole Word 97 document: a compound file whose
// header, allocation table, directory and streams all lie inside the file,
// with a non-empty "WordDocument" stream. A write cut short (a full disk)
// fails this; no office is needed to tell. Returns why the file is not
// whole, or "" when it is.
QString word97FileProblem(const QString& file);

// Pictures above this many pixels are refused: the office decodes them whole.
constexpr qint64 kMaxPicturePixels = 40'000'000;

// Why the picture is too large for the office ("" when it is not, or when
// its size cannot be read from its header: PNG, JPEG, GIF and BMP are read).
QString pictureSizeProblem(const QString& file);
