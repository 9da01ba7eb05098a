#pragma once

#include "document/word/cWordApplication.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The booklet in a visible word processor of its own, with its full menus
// and toolbars, for free editing. When the user closes the booklet with
// unsaved changes it asks whether to keep them, then quits the instance;
// eWordIsQuitting tells the owner (once) when the instance has ended for
// whatever reason, so that the window can take the document back.
class cShowWord {
public:
    cShowWord() = default;
    ~cShowWord();
    cShowWord(const cShowWord&) = delete;
    cShowWord& operator=(const cShowWord&) = delete;

    QString pFileName;
    QWidget* pfParent = nullptr;
    // Handed in by the owner and kept; the office places its own window.
    int pLeft = 0;
    int pTop = 0;
    int pWidth = 0;
    int pHeight = 0;
    short pWindowState = 0;
    // Raised on the main thread after the instance has gone; the owner must
    // not destroy this object from inside it (post the release instead).
    std::function<void()> eWordIsQuitting;

    bool mShow();
    bool mCleanUp();
    // The instance, while it runs (tests drive its window through it).
    std::optional<cWordApplication> application() const { return mWordApp; }

private:
    void mWordApp_DocumentBeforeClose(cWordDocument& doc, bool& cancel);

    std::optional<cWordApplication> mWordApp;
};
