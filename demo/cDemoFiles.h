#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The demo parish's files: pictures drawn for it, and the documents and
// settings files it writes.
namespace demoParish {

// Writes the bytes, making the folder; a failure throws cFailure.
void writeFile(const QString& path, const QByteArray& bytes);
// Saves the picture as PNG, making the folder; a failure throws cFailure.
void savePicture(const QImage& image, const QString& path);

// Two staves of notes: a score picture as the booklets print them, scanned
// at 254 dpi to 12 cm, the width of a hymn book's page. The same seed draws
// the same notes.
QImage drawScore(const QString& seed);
// A feast picture: candles for Advent (as many as the Sunday's number), a
// star over a crib for Christmas.
QImage drawFeast(int candles, int dayColor, const QString& seed);
// A symbol: a simple figure in the period's colour.
QImage drawSymbol(int figure, int dayColor);

// A minimal rich-text document; word processors open it under the name .DOC.
QByteArray sermonDocument(const QString& title, const QString& text);

} // namespace demoParish
