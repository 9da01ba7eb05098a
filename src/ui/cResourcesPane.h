#pragma once

#include <QWidget>

class QListWidget;
class QProgressBar;
class QStackedWidget;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class cEngine;
class cPopulatePictures;
struct cOpenService;

// The "Resources" tab: a tree of topics (about the service, its ministers,
// the feast's pictures, the thematic pictures by group) and below it what
// the chosen topic shows: a list of facts or staff, or a picture gallery.
// A picture's menu replaces or inserts it in the document, copies it, or
// previews and prints it; the window carries out what needs the document.
class cResourcesPane : public QWidget {
    Q_OBJECT
public:
    // An entry's kind ("RES_TYPE") and, for a picture group, its ID ("GROUP_ID").
    enum eResType { kAboutService = 1, kMinisters = 2, kFeastPictures = 3, kThematicPictures = 4 };
    static constexpr int kResTypeRole = Qt::UserRole;
    static constexpr int kGroupIdRole = Qt::UserRole + 1;
    // The picture menu's commands, in menu order.
    enum ePictureCommand { kReplaceImage = 0, kInsertAtCursor = 1, kCopy = 2, kPreview = 3, kPrint = 4 };

    explicit cResourcesPane(const cEngine& engine, QWidget* parent = nullptr);

    // The gallery counts its pictures in this status bar and progress bar.
    void setStatusBar(QStatusBar* statusBar, QProgressBar* progress);
    // Builds the tree for the service the window shows; false when the
    // thematic pictures cannot be read (the other entries are there).
    bool addTopicStructure(const cOpenService& service);
    // What a click on an entry does.
    void openEntry(QTreeWidgetItem* entry);
    // The picture menu's command on a picture file; copying is done here.
    void pictureCommand(int command, const QString& file);

    QTreeWidget* tree() const { return mTree; }
    QListWidget* infoList() const { return mInfo; }
    cPopulatePictures& gallery() const { return *mGallery; }
    // The widget below the tree that shows now: the list or the gallery.
    QWidget* shownContent() const;

signals:
    // Replace, insert, preview or print a picture: work on the document or
    // the host's print preview, which the window owns.
    void pictureRequested(int command, const QString& file);

private:
    void showPictureMenu(const QString& file, const QPoint& at);

    const cEngine& mEngine;
    const cOpenService* mService = nullptr;
    QTreeWidget* mTree;
    QStackedWidget* mContent;
    QListWidget* mInfo;
    cPopulatePictures* mGallery;
};
