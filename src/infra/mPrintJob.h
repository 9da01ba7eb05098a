#pragma once

#include <QString>
#include <QStringList>

// Hands a PDF file to CUPS: `program` (lp) with an argument list, never a
// shell line: -d printer (the default queue when empty), -o for each
// option, -t title. Bounded to 60 s. A refused job or a missing scheduler
// raise "Printing failed: ..." with the reason.
void PrintPdfFile(const QString& pdf, const QString& title, const QString& printer,
                  const QStringList& options = {}, const QString& program = "lp");

// Whether the queue (the default queue when empty) prints both sides of a
// sheet turned over its short edge, as a folded booklet needs.
bool PrinterDuplexesShortEdge(const QString& printer);
