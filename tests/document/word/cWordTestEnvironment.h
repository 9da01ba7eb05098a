#pragma once

#include "document/word/cWordApplication.h"
#include "support/cSharedWord.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test on the shared instance with a folder of its own; documents made
// through it are closed at the end.
class cWordTest : public ::testing::Test {
protected:
    void TearDown() override;

    // A new document holding the paragraphs (in the given style when set).
    cWordDocument newDocument(const QStringList& paragraphs = {}, const QString& style = {});
    // Saves doc as a Word 97 document in the test folder and opens it again.
    cWordDocument roundTrip(cWordDocument doc, const QString& name);
    QString path(const QString& name) const { return temp.filePath(name); }
    // A PNG of the given size in pixels.
    QString writePng(const QString& name, int width, int height) const;

    QTemporaryDir temp;
};

// True while a process with that id exists.
bool processAlive(qint64 pid);
