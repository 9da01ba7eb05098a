#pragma once

#include "document/word/cWordRange.h"
#include "document/word/wdConstants.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace wordImpl {
struct cDocState;
} // namespace wordImpl

// The page layout of the document's first page style (the one its body
// starts with). Lengths in points.
class cWordPageSetup {
public:
    double TopMargin() const;
    void setTopMargin(double points);
    double BottomMargin() const;
    void setBottomMargin(double points);
    double LeftMargin() const;
    void setLeftMargin(double points);
    double RightMargin() const;
    void setRightMargin(double points);
    double PageWidth() const;
    void setPageWidth(double points);
    double PageHeight() const;
    void setPageHeight(double points);
    // Turns the page, swapping width and height when they do not fit the
    // orientation.
    WdOrientation Orientation() const;
    void setOrientation(WdOrientation orientation);
    int TextColumns() const;
    void setTextColumns(int count, double spacingPoints = 18);
    // Where each text column of the page stands: its left and right edge in
    // points from the page's left edge (one column between the margins when
    // the page has no columns).
    QList<std::pair<double, double>> TextColumnSpans() const;

    // Made by the layer.
    explicit cWordPageSetup(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};

// The zoom of a document's view. Page columns and rows are kept for the
// caller; the office applies the columns where its view has a screen.
class cWordZoom {
public:
    int PageColumns() const;
    void setPageColumns(int count);
    int PageRows() const;
    void setPageRows(int count);
    WdPageFit PageFit() const;
    void setPageFit(WdPageFit fit);
    int Percentage() const;
    void setPercentage(int percent);

    // Made by the layer.
    explicit cWordZoom(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};

class cWordView {
public:
    WdViewType Type() const;
    void setType(WdViewType type);
    cWordZoom Zoom() const;

    // Made by the layer.
    explicit cWordView(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};

// The window that shows a document. Geometry in points.
class cWordWindow {
public:
    cWordView View() const;
    WdWindowState WindowState() const;
    void setWindowState(WdWindowState state);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    cWordSelection Selection() const;

    // Made by the layer.
    explicit cWordWindow(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};

class cWordBookmarks {
public:
    bool Exists(const QString& name) const;
    // Adds the bookmark over the range; an existing one of the same name
    // moves there.
    void Add(const QString& name, const cWordRange& range);
    // The covered span; a missing bookmark is a failure.
    cWordRange Item(const QString& name) const;
    // Makes the bookmark's span the selection; a missing bookmark is a
    // failure.
    void Select(const QString& name);
    // Removes the bookmark (not its text); a missing one is a failure.
    void Delete(const QString& name);
    QStringList Names() const;

    // Made by the layer.
    explicit cWordBookmarks(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};

// A paragraph style of the document.
class cWordStyle {
public:
    QString Name() const;
    QString BaseStyle() const;
    void setBaseStyle(const QString& name);
    QString FontName() const;
    void setFontName(const QString& name);
    double FontSize() const;
    void setFontSize(double points);
    bool Bold() const;
    void setBold(bool value);
    bool Italic() const;
    void setItalic(bool value);
    double SpaceBefore() const;
    void setSpaceBefore(double points);
    double SpaceAfter() const;
    void setSpaceAfter(double points);
    WdParagraphAlignment Alignment() const;
    void setAlignment(WdParagraphAlignment alignment);
    // A line drawn around the paragraphs of the style (a box).
    bool Boxed() const;
    void setBoxed(bool value);
    // The paragraph stays in the column of the next one.
    bool KeepWithNext() const;
    void setKeepWithNext(bool value);
    // The paragraph's lines are never parted by a column or page end.
    bool KeepTogether() const;
    void setKeepTogether(bool value);

    // Made by the layer.
    cWordStyle(std::shared_ptr<wordImpl::cDocState> doc, QString name);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
    QString mName;
};

class cWordStyles {
public:
    bool Exists(const QString& name) const;
    // A paragraph style; a missing one is a failure.
    cWordStyle Item(const QString& name) const;
    // Adds a paragraph style (or returns the existing one of that name).
    cWordStyle Add(const QString& name);
    QStringList Names() const;

    // Made by the layer.
    explicit cWordStyles(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};

class cWordInlineShapes {
public:
    // Places the picture file at the range, in place of what the range
    // covers; the picture is stored in the document, never linked. The
    // range stays before the picture. A file that is not a picture is a
    // failure.
    cWordInlineShape AddPicture(const QString& fileName, const cWordRange& range);
    int Count() const;

    // Made by the layer.
    explicit cWordInlineShapes(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};

// One open document of an application. Copies refer to the same document.
class cWordDocument {
public:
    QString FullName() const;
    bool Saved() const;
    void setSaved(bool value);
    // Writes the document back to its file in the format it was opened
    // with (Word 97 for .doc and .dot files). A Word 97 document goes to a
    // new file beside it first, is checked whole and then renamed over it;
    // a failure leaves the file as it was.
    void Save();
    void SaveAs(const QString& fileName, WdSaveFormat format);
    // Writes a copy to the file; the document keeps its own file and its
    // unsaved state.
    void SaveCopyAs(const QString& fileName, WdSaveFormat format);
    void ExportAsPDF(const QString& fileName);
    // Prints through CUPS: the document is exported to PDF and handed to
    // `lp` for the application's ActivePrinter (the default printer when
    // that is empty). Returns when the job is queued.
    void PrintOut();
    // Closes without saving; false when a before-close handler cancelled.
    bool Close();

    cWordPageSetup PageSetup() const;
    cWordWindow ActiveWindow() const;
    cWordBookmarks Bookmarks() const;
    cWordStyles Styles() const;
    cWordInlineShapes InlineShapes() const;
    cWordRange Range(long start, long end) const;
    // The whole main text.
    cWordRange Content() const;
    int ComputeStatisticsPages() const;

    bool operator==(const cWordDocument& other) const { return mDoc == other.mDoc; }

    // Made by the layer.
    explicit cWordDocument(std::shared_ptr<wordImpl::cDocState> doc);

private:
    std::shared_ptr<wordImpl::cDocState> mDoc;
};
