/*
 * Fills a list widget with the engine's documents for pServiceID, keeping each row's document ID
 * as its Qt::UserRole data, and acts on the rows: a double click reads the record and hands it to
 * the owner window, a right-button release shows the owner's documents menu, and mDeleteSelected
 * asks, lets the owner release the shown document, then deletes it. Until setList gives a list,
 * filling and deleting do nothing. Each step runs inside an error frame, so an exception is
 * reported there and the method returns false or nothing.
 */
#include "ui/cNewOpenDocument.h"

#include "engine/cEngine.h"
#include "infra/CErrHandler.h"
#include "infra/cErrFrame.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "infra/mMain.h"
#include "resources/cStringTable.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

cNewOpenDocument::cNewOpenDocument(const cEngine& engine, QObject* parent) : QObject(parent), mEngine(engine) {}

void cNewOpenDocument::setList(QListWidget* list)
{
    // The previous list's filter and connections are removed first, so a replaced list sends no
    // more events here.
    if (mList != nullptr) {
        mList->viewport()->removeEventFilter(this);
        disconnect(mList, nullptr, this, nullptr);
    }
    mList = list;
    if (mList == nullptr)
        return;
    mList->viewport()->installEventFilter(this);
    connect(mList, &QListWidget::itemDoubleClicked, this, &cNewOpenDocument::mOpenItem);
}

bool cNewOpenDocument::mShow()
{
    cErrFrame frame("cNewOpenDocument.mShow");
    bool result = false;
    try {
        result = getDocuments();
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cNewOpenDocument::getDocuments()
{
    cErrFrame frame("cNewOpenDocument.getDocuments");
    bool result = false;
    try {
        if (mList == nullptr)
            return result;
        mList->clear();
        std::vector<std::pair<int, QString>> documents;
        // A failed query leaves the list empty and returns false.
        if (!mEngine.documentsOf(pServiceID, documents))
            return result;
        for (const auto& [id, name] : documents) {
            auto* item = new QListWidgetItem(name + " - " + pLocation, mList);
            item->setData(Qt::UserRole, id);
        }
        if (mList->count() == 0)
            return result;
        int selected = 0;
        // The last row with the current ID wins; with no match, or no current document, the first
        // row is selected. Example: IDs 5, 9, 12 with pCurrentDocID 9 select row 1.
        for (int row = 0; pCurrentDocID > 0 && row < mList->count(); ++row) {
            if (mList->item(row)->data(Qt::UserRole).toInt() == pCurrentDocID)
                selected = row;
        }
        mList->setCurrentRow(selected);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

void cNewOpenDocument::mOpenItem(QListWidgetItem* item)
{
    cErrFrame frame("cNewOpenDocument.mvarpctList_ItemDblClick");
    try {
        const int id = item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
        if (id <= 0)
            return;
        showHourglass();
        cDocument document;
        document.pOwner = mEngine.host().pUser;
        const bool read = bool(mEngine.readDocument(id, document));
        // The page template is looked up only for a record that was read; pDocument keeps its
        // previous record when reading fails.
        if (read)
            document.pPageTemplateGUID = document.publisherPageTemplate().value_or(QString());
        restoreCursor();
        // A record that cannot be read is not opened.
        if (!read)
            return;
        pDocument = document;
        if (pfParent != nullptr)
            pfParent->mLoadDocument(pDocument);
    } catch (...) {
        restoreCursor();
        frame.handle();
    }
}

bool cNewOpenDocument::mDeleteSelected()
{
    cErrFrame frame("fPublisher.mnuDeleteDocument_Click");
    bool result = false;
    try {
        QListWidgetItem* item = mList != nullptr ? mList->currentItem() : nullptr;
        if (item == nullptr)
            return result;
        const int id = item->data(Qt::UserRole).toInt();
        // No is the default button, so pressing Enter keeps the document.
        if (gPrompt().show(sorvand::uiText(1201) + item->text() + "'?", gAppTitle(), ePromptIcon::Question,
                           ePromptButtons::YesNoDefaultNo)
            != ePromptAnswer::Yes)
            return result;
        showHourglass();
        // The owner lets go of the shown document before its record is deleted, and pending events
        // run in between.
        if (id == pCurrentDocID && pfParent != nullptr) {
            pfParent->releaseOpenDocument();
            QApplication::processEvents();
        }
        // A snapshot of the handler's failures; a grown count after the delete means no second
        // message.
        const int reported = gErrHandler().FailureCount();
        const cOutcome deleted = mEngine.deleteDocument(id);
        restoreCursor();
        if (!deleted) {
            // The record's own report has been shown already.
            if (gErrHandler().FailureCount() == reported)
                gPrompt().show(deleted.reason(), gAppTitle(), ePromptIcon::Critical, ePromptButtons::Ok);
            return result;
        }
        // Deleting the shown document leaves no current document; the first remaining row becomes
        // current.
        if (id == pCurrentDocID)
            pCurrentDocID = 0;
        delete mList->takeItem(mList->row(item));
        if (mList->count() > 0)
            mList->setCurrentRow(0);
        result = true;
    } catch (...) {
        restoreCursor();
        frame.handle();
    }
    return result;
}

bool cNewOpenDocument::eventFilter(QObject* watched, QEvent* event)
{
    if (mList != nullptr && watched == mList->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && mList->currentItem() != nullptr && pfParent != nullptr)
            pfParent->showDocumentsMenu(mouse->globalPosition().toPoint());
    }
    return QObject::eventFilter(watched, event);
}
