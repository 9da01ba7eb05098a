/*
 * Shared helpers for the Word tests: a test's TearDown closes whatever documents are still open on
 * the shared instance, and the helpers build documents from paragraphs, reopen them from disk,
 * write solid PNGs into the test's own folder, and check whether a process still exists.
 */
#include "cWordTestEnvironment.h"

#include <QImage>

#include <signal.h>

void cWordTest::TearDown()
{
    // After a test has quit the shared instance there is nothing to close, so the loop is skipped.
    if (!sharedWord().isRunning())
        return;
    for (cWordDocument doc : sharedWord().Documents().items())
        doc.Close();
}

cWordDocument cWordTest::newDocument(const QStringList& paragraphs, const QString& style)
{
    cWordDocument doc = sharedWord().Documents().Add();
    cWordRange at = doc.Range(0, 0);
    for (int i = 0; i < paragraphs.size(); ++i) {
        at.InsertAfter(paragraphs[i]);
        if (i + 1 < paragraphs.size())
            at.InsertParagraphAfter();
    }
    if (!style.isEmpty())
        doc.Content().setStyle(style);
    return doc;
}

cWordDocument cWordTest::roundTrip(cWordDocument doc, const QString& name)
{
    // A name ending in ".dot" is saved in template format; any other name is saved as a document.
    doc.SaveAs(path(name), name.endsWith(".dot") ? wdFormatTemplate : wdFormatDocument);
    doc.Close();
    return sharedWord().Documents().Open(path(name));
}

QString cWordTest::writePng(const QString& name, int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString file = path(name);
    image.save(file, "PNG");
    return file;
}

bool processAlive(qint64 pid)
{
    // The pid > 0 guard matters because kill with 0 or a negative pid addresses process groups.
    // Signal 0 only checks that the process exists and sends nothing.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}
