#pragma once

#include <QString>

// Facts about the component itself: its folder, version and names.
namespace cAppInfo {

// The folder of the component's library (no trailing separator).
QString appPath();
// The component's library file.
QString appFile();
// appPath() (or the folder SORVAND_REPORT_FOLDER names) when files can be
// written there, else the per-user log folder (no trailing separator): where
// ERRORS.TXT and trace.log go.
QString writableAppPath();

int major();
int minor();
int revision();
QString companyName();
QString productName();

} // namespace cAppInfo
