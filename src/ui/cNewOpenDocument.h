#pragma once

#include "templates/cDocument.h"

#include <QObject>
#include <QString>

class QListWidget;
class QListWidgetItem;
class QPoint;
class cEngine;

// What the documents list asks of the window that shows it.
class iDocumentListOwner {
public:
    virtual ~iDocumentListOwner() = default;
    // Opens a document chosen in the list: its record is read and carries the
    // page template it was made with.
    virtual void mLoadDocument(const cDocument& document) = 0;
    // The documents menu as a popup at a point of the screen.
    virtual void showDocumentsMenu(const QPoint& at) = 0;
    // The shown document is about to be deleted: save it, clean its saved
    // versions and clear the view.
    virtual void releaseOpenDocument() = 0;
};

// The booklets of the current service in the window's list pane: each row
// "name - location", its item data the document ID; only documents made by
// this program are listed. A double click opens the row's document, the
// right button shows the documents menu.
class cNewOpenDocument : public QObject {
    Q_OBJECT
public:
    // The list reads and deletes through the window's engine session; the
    // host values are the session's.
    explicit cNewOpenDocument(const cEngine& engine, QObject* parent = nullptr);

    // The list control the documents are shown in (its events come here).
    void setList(QListWidget* list);
    QListWidget* pctList() const { return mList; }

    iDocumentListOwner* pfParent = nullptr;
    int pServiceID = 0;
    // The document shown in the window (0 for none): its row is preselected.
    int pCurrentDocID = 0;
    // The record of the document last chosen by double click.
    cDocument pDocument;
    // Shown after each document's name.
    QString pLocation;

    // Fills the list; true when at least one document is listed.
    bool mShow();
    // Opens the document of a row (the double click).
    void mOpenItem(QListWidgetItem* item);
    // Deletes the selected row's document after asking; true when it was
    // deleted.
    bool mDeleteSelected();

private:
    bool getDocuments();
    bool eventFilter(QObject* watched, QEvent* event) override;

    const cEngine& mEngine;
    QListWidget* mList = nullptr;
};
