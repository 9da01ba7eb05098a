/*
 * Builds a tree of a service's resources and switches the stacked area below it between a text
 * list and a picture gallery. addTopicStructure must run first: it stores the service pointer,
 * rebuilds the tree and opens the about entry; until then openEntry ignores clicks. Each entry
 * stores its kind in item data, and thematic group entries also store a group ID; openEntry reads
 * these to fill the list or to point the gallery at a feast or a period. The gallery's menu
 * requests and activations come back here: copying is done in place, and every other command goes
 * out through pictureRequested.
 */
#include "ui/cResourcesPane.h"

#include "engine/cEngine.h"
#include "infra/cErrFrame.h"
#include "infra/mMain.h"
#include "resources/cStringTable.h"
#include "ui/cIconTheme.h"
#include "ui/cPopulatePictures.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The theme's pictures for the tree's entries.
QIcon entryIcon(cResourcesPane::eResType type, bool group)
{
    // Thematic group entries get the single-picture icon and topic folders the pictures folder; a
    // kind matching no case falls through to an empty icon.
    switch (type) {
    case cResourcesPane::kAboutService:
        return QIcon::fromTheme("help-about");
    case cResourcesPane::kMinisters:
        return QIcon::fromTheme("system-users");
    case cResourcesPane::kFeastPictures:
        return QIcon::fromTheme("view-calendar");
    case cResourcesPane::kThematicPictures:
        return QIcon::fromTheme(group ? "image-x-generic" : "folder-pictures");
    }
    return {};
}

// Creates a child under the given parent and stores the kind as an int under kResTypeRole, which
// openEntry switches on. It returns the entry so callers can add more data to it, as the group
// entries do.
QTreeWidgetItem* addEntry(QTreeWidgetItem* parent, const QString& text, cResourcesPane::eResType type, bool group = false)
{
    auto* entry = new QTreeWidgetItem(parent, QStringList(text));
    entry->setIcon(0, entryIcon(type, group));
    entry->setData(0, cResourcesPane::kResTypeRole, int(type));
    return entry;
}

} // namespace

cResourcesPane::cResourcesPane(const cEngine& engine, QWidget* parent)
    : QWidget(parent), mEngine(engine), mTree(new QTreeWidget), mContent(new QStackedWidget), mInfo(new QListWidget)
{
    // The icon theme is set before any QIcon::fromTheme lookup in this pane.
    sorvand::useIconTheme();
    mTree->setHeaderHidden(true);
    mTree->setRootIsDecorated(true);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The gallery fills the scroll area. That area is page 1 of mContent and the list is page 0,
    // which is why openEntry uses index 1 for pictures.
    mGallery = new cPopulatePictures(mEngine, scroll, this);
    mContent->addWidget(mInfo);
    mContent->addWidget(scroll);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(mTree);
    split->addWidget(mContent);
    // The content area takes twice the tree's share of any extra height.
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    connect(mTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* entry) { openEntry(entry); });
    connect(mGallery, &cPopulatePictures::pictureMenuRequested, this, &cResourcesPane::showPictureMenu);
    // A picture activated in the gallery goes out directly as an insert at the cursor, without the
    // menu.
    connect(mGallery, &cPopulatePictures::pictureActivated, this,
            [this](const QString& file) { emit pictureRequested(kInsertAtCursor, file); });
}

void cResourcesPane::setStatusBar(QStatusBar* statusBar, QProgressBar* progress)
{
    // Both are stored on the gallery; nothing in this pane reads them back.
    mGallery->pStatusBar = statusBar;
    mGallery->pProgress = progress;
}

QWidget* cResourcesPane::shownContent() const
{
    return mContent->currentWidget();
}

bool cResourcesPane::addTopicStructure(const cOpenService& service)
{
    cErrFrame frame("fPublisher.addTopicStructure");
    bool result = false;
    try {
        // Kept as a pointer, so the service record must outlive the pane's use of it: openEntry
        // reads its facts, staff and dates on every click.
        mService = &service;
        // Clearing first makes a repeated call rebuild the tree rather than add a second heading.
        mTree->clear();
        mInfo->clear();
        auto* heading = new QTreeWidgetItem(mTree, QStringList(sorvand::uiText(1029)));
        heading->setIcon(0, QIcon::fromTheme("folder"));
        QTreeWidgetItem* about = addEntry(heading, sorvand::uiText(1030), kAboutService);
        addEntry(heading, sorvand::uiText(1031), kMinisters);
        // Editions 1002 and 1011 get no feast-pictures entry. For other editions that entry's text
        // ends with the feast's name.
        const int edition = mEngine.host().pVersion;
        if (edition != 1002 && edition != 1011)
            addEntry(heading, sorvand::uiText(1032) + service.pService.pFeast, kFeastPictures);
        QTreeWidgetItem* thematic = addEntry(heading, sorvand::uiText(1033), kThematicPictures);
        std::vector<cSymbolTopic> topics;
        // Only the topic read decides the result. The fixed entries are added whatever it returns,
        // and an empty topic list leaves the thematic folder without children.
        result = bool(mEngine.symbolTopics(topics));
        for (const cSymbolTopic& topic : topics) {
            QTreeWidgetItem* root = addEntry(thematic, topic.pTitle, kThematicPictures);
            // Only group entries carry kGroupIdRole, so a click on a topic root or on the thematic
            // folder changes nothing in openEntry.
            for (const auto& [id, title] : topic.pGroups)
                addEntry(root, title, kThematicPictures, true)->setData(0, kGroupIdRole, id);
        }
        mTree->expandAll();
        // The pane opens on the service's facts rather than on nothing.
        mTree->setCurrentItem(about);
        openEntry(about);
    } catch (...) {
        frame.handle();
    }
    return result;
}

void cResourcesPane::openEntry(QTreeWidgetItem* entry)
{
    // Clicks made before addTopicStructure, or with no entry, are ignored.
    if (entry == nullptr || mService == nullptr)
        return;
    // The busy cursor covers the gallery's fill. Every case reaches restoreCursor, including kinds
    // that match no case, such as the heading.
    showHourglass();
    switch (entry->data(0, kResTypeRole).toInt()) {
    case kAboutService:
        mInfo->clear();
        mInfo->addItems(mService->pFacts);
        mContent->setCurrentWidget(mInfo);
        break;
    case kMinisters:
        mInfo->clear();
        mInfo->addItems(mService->pStaff);
        mContent->setCurrentWidget(mInfo);
        break;
    case kFeastPictures:
        // The gallery's date and feast are set before mPopulateToFeast, which reads them from
        // these fields.
        mGallery->pDate = mService->pService.pDate;
        mGallery->pFeast = mService->pService.pFeastID;
        mGallery->mPopulateToFeast();
        mContent->setCurrentIndex(1);
        break;
    case kThematicPictures:
        // An entry with no group ID is a topic or folder entry, and the page shown stays as it
        // was.
        if (entry->data(0, kGroupIdRole).isValid()) {
            mGallery->pPeriod = entry->data(0, kGroupIdRole).toInt();
            mGallery->mPopulateToPeriod();
            mContent->setCurrentIndex(1);
        }
        break;
    }
    restoreCursor();
}

void cResourcesPane::showPictureMenu(const QString& file, const QPoint& at)
{
    QMenu menu(this);
    // One action per command, from kReplaceImage to kPrint, with text 1016 + command; for example
    // kCopy (2) takes text 1018. The command travels in the action's data.
    for (int command = kReplaceImage; command <= kPrint; ++command)
        menu.addAction(sorvand::uiText(1016 + command))->setData(command);
    // exec returns null when the menu is dismissed, so nothing runs.
    if (QAction* chosen = menu.exec(at))
        pictureCommand(chosen->data().toInt(), file);
}

void cResourcesPane::pictureCommand(int command, const QString& file)
{
    if (command == kCopy) {
        // The image is loaded from the file and copied. The other commands need the document or
        // the desktop, so they go to the window.
        QApplication::clipboard()->setImage(QImage(file));
        return;
    }
    emit pictureRequested(command, file);
}
