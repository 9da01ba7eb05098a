#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class cTList;

// The list that shows the saved masks; each entry carries its mask's ID.
class iMaskList {
public:
    virtual ~iMaskList() = default;
    virtual void clear() = 0;
    virtual int addItem(const QString& text) = 0;
    virtual void setItemData(int index, int data) = 0;
    virtual int itemData(int index) const = 0;
    virtual int count() const = 0;
    // -1 when nothing is selected.
    virtual int selectedIndex() const = 0;
    virtual void setSelectedIndex(int index) = 0;
    virtual void removeItem(int index) = 0;
};

// A plain list of masks for the command line and tests.
class cMaskList : public iMaskList {
public:
    void clear() override;
    int addItem(const QString& text) override;
    void setItemData(int index, int data) override;
    int itemData(int index) const override;
    int count() const override { return int(mTexts.size()); }
    int selectedIndex() const override { return mSelected; }
    void setSelectedIndex(int index) override { mSelected = index; }
    void removeItem(int index) override;
    QString text(int index) const { return mTexts.value(index); }

private:
    QStringList mTexts;
    QList<int> mData;
    int mSelected = -1;
};

// What the masks need of the main window.
class iPrintMaskWindow {
public:
    virtual ~iPrintMaskWindow() = default;
    // Refresh the print switches from the include settings.
    virtual void mUdatePrintVisibility() = 0;
    // Close the mask panel.
    virtual void mHidePanel() = 0;
    // Show the "mnuPrintMask" menu at the pointer.
    virtual void showPrintMaskMenu() = 0;
};

// Named, saved choices of what to print of each liturgy line, per page
// template and liturgy template, in "BrelPrintMasks.MDB" beside the plan database.
class cPrintMasks {
public:
    QString pMaskName;
    cTList* pTList = nullptr;
    int pLiturgyTemplateID = 0;
    QString pPageTemplateGUID;
    QString pConnectionString;
    bool pSQLMode = false;
    iMaskList* pctList = nullptr;
    iPrintMaskWindow* pfParent = nullptr;
    int pUser = 0;
    int pVersion = 0;
    QString pTeskIniFile;

    bool mDeletePrintMask();
    bool mSaveMask();
    bool mReadAll();

    // Events of the mask list: an entry picked, a mouse button released.
    void itemPicked();
    void mouseUp(int button);

private:
    bool loadPrintMask();
    QString resolveDataFile();
};
