#pragma once

#include "templates/cPrintMasks.h"

#include <QObject>

class QListWidget;

// The print masks' list in the window's list pane: a list widget seen as the
// masks' list, whose double click (picking a mask) and right-button release
// go to the masks object of the window's current mask action.
class cMaskListView : public QObject, public iMaskList {
    Q_OBJECT
public:
    explicit cMaskListView(QListWidget* list, QObject* parent = nullptr);

    // Receives the list's events; none while no mask action is under way.
    cPrintMasks* pMasks = nullptr;

    void clear() override;
    int addItem(const QString& text) override;
    void setItemData(int index, int data) override;
    int itemData(int index) const override;
    int count() const override;
    int selectedIndex() const override;
    void setSelectedIndex(int index) override;
    void removeItem(int index) override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QListWidget* mList;
};
