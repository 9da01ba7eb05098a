#pragma once

#include "templates/cDocument.h"

#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;
class cEngine;

// The modal choice of one of the service's booklets: OK (or a double click)
// with a row selected gives its record with only the ID set; Cancel, or
// closing the dialog, gives none.
class fDocOpen : public QDialog {
    Q_OBJECT
public:
    explicit fDocOpen(const cEngine& engine, QWidget* parent = nullptr);

    int pServiceID = 0;
    std::optional<cDocument> pDocument;

    // Lists the documents and sets the texts; says so when there are none.
    // True when at least one document is listed.
    bool mInitialize();

    QListWidget* list() const { return mList; }

private:
    bool getDocuments();
    void choose();

    const cEngine& mEngine;
    QListWidget* mList;
    QPushButton* mOk;
    QPushButton* mCancel;
};
