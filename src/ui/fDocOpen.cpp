/*
 * Lists the documents the engine holds for one service in a modal dialog, and hands back the
 * chosen one as a document record that carries only its ID. pServiceID must be set before
 * mInitialize, which fills the list and sets all texts. OK and a double click both go through
 * choose; Cancel clears pDocument and rejects.
 */
#include "ui/fDocOpen.h"

#include "engine/cEngine.h"
#include "infra/cErrFrame.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "resources/cStringTable.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

fDocOpen::fDocOpen(const cEngine& engine, QWidget* parent)
    : QDialog(parent), mEngine(engine), mList(new QListWidget(this))
{
    setModal(true);
    auto* buttons = new QDialogButtonBox(this);
    // The buttons start without text; mInitialize gives them their captions.
    mOk = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    mCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    // OK is the default button, so Enter accepts the current row.
    mOk->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList);
    layout->addWidget(buttons);
    connect(mOk, &QPushButton::clicked, this, &fDocOpen::choose);
    connect(mList, &QListWidget::itemDoubleClicked, this, &fDocOpen::choose);
    connect(mCancel, &QPushButton::clicked, this, [this] {
        // pDocument is cleared before reject so that a choice from an earlier run is not returned.
        pDocument.reset();
        reject();
    });
    resize(420, 300);
}

bool fDocOpen::mInitialize()
{
    cErrFrame frame("fDocOpen.mInitialize");
    bool result = false;
    try {
        result = getDocuments();
        // With no documents the message is shown, but the texts are still set and the result is
        // false.
        if (!result)
            gPrompt().show(sorvand::uiText(1178), gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
        setWindowTitle(sorvand::uiText(1179));
        mOk->setText(sorvand::uiText(1180));
        mCancel->setText(sorvand::uiText(1181));
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool fDocOpen::getDocuments()
{
    cErrFrame frame("fDocOpen.getDocuments");
    bool result = false;
    try {
        mList->clear();
        // Any earlier choice is dropped before the list is read again.
        pDocument.reset();
        std::vector<std::pair<int, QString>> documents;
        // A failed read and an empty result both leave the list empty and return false.
        if (!mEngine.documentsOf(pServiceID, documents) || documents.empty())
            return result;
        for (const auto& [id, name] : documents) {
            auto* item = new QListWidgetItem(name, mList);
            // The document's ID is stored in Qt::UserRole, which choose reads back.
            item->setData(Qt::UserRole, id);
        }
        mList->setCurrentRow(0);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

void fDocOpen::choose()
{
    const QListWidgetItem* item = mList->currentItem();
    // With no current row nothing is accepted and the dialog stays open.
    if (item == nullptr)
        return;
    cDocument document;
    document.pID = item->data(Qt::UserRole).toInt();
    pDocument = document;
    accept();
}
