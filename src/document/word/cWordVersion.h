#pragma once

#include <QString>

// The word processor the documents need: LibreOffice 7.0 or newer.

namespace sorvand {

// True for "7.0" and later ("7.4.7.2", "24.2"); false for older or
// unreadable versions.
bool isWordProcessorVersionSupported(const QString& version);
// Shown (critical) when the version is too old.
QString wordProcessorVersionMessage();
// Shown (information) when no word processor could be found.
QString wordProcessorMissingMessage();

} // namespace sorvand
