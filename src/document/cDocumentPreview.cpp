/*
 * Drives the preview's one shown document. Navigate closes the previous document and loads a file
 * through the frame if one is set, otherwise through the provider's or the preview's own instance,
 * and records the location and save target. Save writes a checked copy beside the target and only
 * then replaces it.
 */
#include "document/cDocumentPreview.h"

#include "document/word/cOfficeLock.h"
#include "document/word/cWordFileCheck.h"
#include "infra/cFailure.h"
#include "infra/mSafeFiles.h"

#include <QFile>

#include <QFileInfo>

cDocumentPreview::cDocumentPreview() = default;

cDocumentPreview::cDocumentPreview(std::function<cWordApplication()> provider) : mProvider(std::move(provider)) {}

cDocumentPreview::~cDocumentPreview()
{
    close();
}

cWordApplication cDocumentPreview::application()
{
    // A provider always wins and is asked each time; otherwise the own instance is returned only
    // while it runs, and a default one otherwise.
    if (mProvider)
        return mProvider();
    if (!mApplication || !mApplication->isRunning())
        return cWordApplication();
    return *mApplication;
}

void cDocumentPreview::setFrame(const cWordFrame& frame)
{
    close();
    mFrame = frame;
    mApplication = frame.Application();
}

void cDocumentPreview::clearFrame()
{
    close();
    mFrame.reset();
}

void cDocumentPreview::close()
{
    if (mFrame) {
        mFrame->Close();
        mDocument.reset();
        return;
    }
    // A hidden document is closed only while its instance still runs, and it is forgotten either
    // way.
    if (mDocument && mApplication && mApplication->isRunning()) {
        try {
            mDocument->Close();
        } catch (const cFailure&) {
            // The instance went away while closing: nothing is left to close.
        }
    }
    mDocument.reset();
}

void cDocumentPreview::Navigate(const QString& file, const QString& saveTo)
{
    close();
    // State is reset first, so a failed load leaves the preview at About:Blank with only
    // mLoadError set.
    mLocation = kBlank;
    mSaveTo.clear();
    mLoadError.clear();
    if (file.compare(kBlank, Qt::CaseInsensitive) != 0) {
        try {
            if (pView != nullptr)
                pView->navigating(file);
            if (mFrame) {
                mApplication = mFrame->Application();
                mDocument = mFrame->Load(file);
            } else {
                mApplication = application();
                mDocument = mApplication->Documents().Open(file);
            }
            mLocation = QFileInfo(file).absoluteFilePath();
            // Loading a template "a.dot" with saveTo "out.doc" makes Save write out.doc; with no
            // saveTo it writes a.dot itself.
            mSaveTo = saveTo.isEmpty() ? mLocation : QFileInfo(saveTo).absoluteFilePath();
        } catch (const cFailure& failure) {
            mDocument.reset();
            mLoadError = failure.description();
        }
    }
    if (pView != nullptr)
        pView->navigated(mLocation);
    if (onNavigateComplete)
        onNavigateComplete();
}

void cDocumentPreview::Save()
{
    if (!mDocument)
        raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: no document is shown"));
    // Another office that has the file open would lose its changes or
    // overwrite ours; a lock its office left behind when it died is cleared.
    if (mLocation != mSaveTo) {
        const cOfficeLock lock(mSaveTo);
        if (!lock.clearIfStale())
            raiseFailure(errNo::PermissionDenied, "The document " + mSaveTo + " is open in " + lock.holder()
                                                      + "; close it there and save again.");
    }
    // The saved file is replaced only by a copy known to be whole: a full
    // disk or a dying office must never cost the last good booklet.
    const QString written = reserveFileBeside(mSaveTo);
    try {
        mDocument->SaveCopyAs(written, wdFormatDocument);
        if (const QString problem = word97FileProblem(written); !problem.isEmpty())
            raiseFailure(errNo::WordProcessor, "The document could not be written whole to " + mSaveTo + ": " + problem
                                                   + ". The previous file is kept; free space on the disk and save "
                                                     "again.");
    } catch (...) {
        // The half-written copy is removed and the failure rethrown, so the target file stays
        // untouched.
        QFile::remove(written);
        throw;
    }
    replaceWithFile(written, mSaveTo);
    // Only after the replacement is the document marked saved and the location moved to the
    // target.
    mDocument->setSaved(true);
    mLocation = mSaveTo;
}
