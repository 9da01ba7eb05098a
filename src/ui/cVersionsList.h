#pragma once

#include "document/cBackupFiles.h"

#include <QObject>

#include <functional>

class QListWidget;
class QListWidgetItem;
class cTeskPublisherDocument;

// The saved versions in the window's list pane (the window titles the pane
// with message 1183): one row per version, oldest first; a double click
// restores the row's version over the shown document after asking.
class cVersionsList : public QObject {
    Q_OBJECT
public:
    explicit cVersionsList(QListWidget* list, QObject* parent = nullptr);

    // The document the window shows when asked (none: nothing to restore
    // over); asked each time, as the window's document changes.
    std::function<cTeskPublisherDocument*()> pDocument;

    // Lists the versions; with none, says so (message 1182) and lists nothing.
    bool mShow();
    // Restores the version of a row (from 0) after asking; true when restored.
    bool mRestore(int row);

signals:
    // A version was restored: the window selects its filter template and
    // page template again.
    void versionRestored(const cBackupFile& version);

private:
    QListWidget* mList;
};
