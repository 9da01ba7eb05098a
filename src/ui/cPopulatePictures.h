#pragma once

#include "service/cLiturgicalPicture.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <vector>

class QGroupBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStatusBar;
class QWidget;
class cEngine;

// The picture pane: the feast's pictures through the years, or the symbols
// of a church-year period, each in a captioned frame. The pictures load in
// the background; the window stays responsive and, for more than five, the
// status bar counts them.
class cPopulatePictures : public QObject {
    Q_OBJECT
public:
    // The frames of a gallery in twips from the pane's top left: large
    // frames in one column, or thumbnails in two.
    struct cFrame {
        QRect frame;
        QRect picture; // inside the frame
    };
    static std::vector<cFrame> layoutFrames(int count, bool thumbnails);

    // The pane shows its frames inside the scrolling container.
    cPopulatePictures(const cEngine& engine, QScrollArea* scroll, QObject* parent = nullptr);

    QStatusBar* pStatusBar = nullptr;
    QProgressBar* pProgress = nullptr;
    int pPeriod = 0;
    int pFeast = 0;
    QDate pDate;

    // The captioned frames and their picture boxes; element 0 always exists.
    QList<QGroupBox*> pPanels;
    QList<QLabel*> pImageControls;

    bool mPopulateToFeast();
    bool mPopulateToPeriod();

    // The pictures shown, in frame order.
    const std::vector<cLiturgicalPicture>& pictures() const { return mPictures; }
    // Pictures still loading.
    int pending() const { return mPending; }

signals:
    // Every picture of the last fill is shown.
    void picturesLoaded();
    // A picture box was double-clicked, or asked for its menu (global position).
    void pictureActivated(const QString& file);
    void pictureMenuRequested(const QString& file, const QPoint& at);

private:
    void InitControls();
    bool populate(bool thumbnails, const std::vector<cLiturgicalPicture>& pictures);
    void shown(int generation, int index, const QImage& image);
    bool eventFilter(QObject* watched, QEvent* event) override;

    const cEngine& mEngine;
    QScrollArea* mScroll;
    QWidget* mPane;
    std::vector<cLiturgicalPicture> mPictures;
    int mGeneration = 0;
    int mPending = 0;
    bool mCounting = false;
};
