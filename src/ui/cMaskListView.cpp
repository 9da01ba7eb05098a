/*
 * Presents a QListWidget through the masks' list interface: each call goes straight to the widget,
 * with an item's integer data kept under Qt::UserRole. Double clicks on items and mouse releases
 * on the viewport go to whatever masks object pMasks holds at that moment, so nothing is forwarded
 * while it is null.
 */
#include "ui/cMaskListView.h"

#include <QListWidget>
#include <QMouseEvent>

cMaskListView::cMaskListView(QListWidget* list, QObject* parent) : QObject(parent), mList(list)
{
    mList->viewport()->installEventFilter(this);
    connect(mList, &QListWidget::itemDoubleClicked, this, [this] {
        if (pMasks != nullptr)
            pMasks->itemPicked();
    });
}

void cMaskListView::clear()
{
    mList->clear();
}

int cMaskListView::addItem(const QString& text)
{
    mList->addItem(text);
    return mList->count() - 1;
}

void cMaskListView::setItemData(int index, int data)
{
    if (QListWidgetItem* item = mList->item(index))
        item->setData(Qt::UserRole, data);
}

int cMaskListView::itemData(int index) const
{
    const QListWidgetItem* item = mList->item(index);
    return item != nullptr ? item->data(Qt::UserRole).toInt() : 0;
}

int cMaskListView::count() const
{
    return mList->count();
}

int cMaskListView::selectedIndex() const
{
    // A current row counts as the selection only while its item is also selected; a current item
    // that was deselected gives -1.
    return mList->currentItem() != nullptr && mList->currentItem()->isSelected() ? mList->currentRow() : -1;
}

void cMaskListView::setSelectedIndex(int index)
{
    mList->setCurrentRow(index);
}

void cMaskListView::removeItem(int index)
{
    delete mList->takeItem(index);
}

bool cMaskListView::eventFilter(QObject* watched, QEvent* event)
{
    // Left is sent as 1, right as 2 and any other button as 4.
    if (watched == mList->viewport() && event->type() == QEvent::MouseButtonRelease && pMasks != nullptr) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The masks number the buttons as the host's forms do: 1 left, 2 right.
        pMasks->mouseUp(mouse->button() == Qt::RightButton ? 2 : mouse->button() == Qt::LeftButton ? 1 : 4);
    }
    // The release is never consumed, so the list still handles it.
    return QObject::eventFilter(watched, event);
}
