#pragma once

#include "document/cTeskPublisherDocument.h"
#include "support/cTestEnvironment.h"
#include "ui/cDocumentView.h"

#include <QString>

#include <memory>

// One window with the document view for the whole program (one office), and
// the demo booklet generated into it once. Each test loads its own copy of
// the booklet. Tests skip without an X display.
class cViewTest : public cGlobalsFixture {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static bool hasDisplay();
    static cDocumentView& view();
    // The generated demo booklet (read only: tests copy it).
    static QString booklet();
    // The demo booklet template ("Booklet.dot").
    static QString bookletTemplate();
    // A fresh copy of the booklet in the test's folder.
    QString bookletCopy(const QString& name = "booklet.doc");
    // The publisher document bound to the view, showing the file.
    std::unique_ptr<cTeskPublisherDocument> show(const QString& file);
    QString path(const QString& name) const { return temp.filePath(name); }
    // Runs the event loop until done() or the timeout; returns done().
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000);
};
