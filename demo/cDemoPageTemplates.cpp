#include "cDemoPageTemplates.h"

#include "document/word/cWordApplication.h"
#include "infra/cFailure.h"

#include <QDir>
#include <QFileInfo>

namespace {

// How a style's paragraphs hold together at a column's end.
enum class eKeep {
    None,
    WithNext, // headings stay with the first line of what they head
    Together, // a verse, a prayer or a score picture is never parted
};

struct cStyleSpec {
    const char* name;
    double size;
    bool bold;
    bool italic;
    double spaceBefore;
    double spaceAfter;
    WdParagraphAlignment alignment;
    eKeep keep;
};

// The styles the include settings name, plus the two the title page uses.
const cStyleSpec kStyles[] = {
    {"TeskMainBranch", 16, true, false, 12, 6, wdAlignParagraphCenter, eKeep::WithNext},
    {"TeskBranch", 13, true, false, 10, 4, wdAlignParagraphLeft, eKeep::WithNext},
    {"TeskSongTitle", 11, true, false, 8, 2, wdAlignParagraphLeft, eKeep::WithNext},
    {"TeskSongContent", 10, false, false, 0, 4, wdAlignParagraphLeft, eKeep::Together},
    {"TeskReadingTitle", 11, true, true, 8, 2, wdAlignParagraphLeft, eKeep::WithNext},
    {"TeskReadingContent", 10, false, false, 0, 4, wdAlignParagraphLeft, eKeep::Together},
    {"TeskLiturgyItemTitle", 11, true, false, 8, 2, wdAlignParagraphLeft, eKeep::WithNext},
    {"TeskLiturgyItemContent", 10, false, false, 0, 4, wdAlignParagraphLeft, eKeep::Together},
    {"TeskTitle", 18, true, false, 0, 4, wdAlignParagraphCenter, eKeep::None},
    {"TeskTitleLine", 12, false, false, 0, 3, wdAlignParagraphCenter, eKeep::None},
    {"TeskServiceInfo", 9, false, false, 0, 0, wdAlignParagraphLeft, eKeep::None},
};

void addStyles(cWordDocument& doc)
{
    cWordStyles styles = doc.Styles();
    for (const cStyleSpec& wanted : kStyles) {
        cWordStyle style = styles.Add(wanted.name);
        style.setFontName("Liberation Serif");
        style.setFontSize(wanted.size);
        style.setBold(wanted.bold);
        style.setItalic(wanted.italic);
        style.setSpaceBefore(wanted.spaceBefore);
        style.setSpaceAfter(wanted.spaceAfter);
        style.setAlignment(wanted.alignment);
        style.setKeepWithNext(wanted.keep == eKeep::WithNext);
        style.setKeepTogether(wanted.keep == eKeep::Together);
    }
    styles.Item("TeskServiceInfo").setBoxed(true);
}

void addParagraph(cWordRange& at, const QString& text, const QString& style)
{
    at.InsertAfter(text);
    at.setStyle(style);
    at.InsertParagraphAfter();
    at.Collapse(wdCollapseEnd);
}

void writeTemplate(cWordApplication& word, const cDemoPageTemplate& layout, const QString& path)
{
    cWordDocument doc = word.Documents().Add();
    try {
        cWordPageSetup page = doc.PageSetup();
        page.setPageWidth(595.3);
        page.setPageHeight(841.9);
        const bool plain = layout.printFormat == 0;
        page.setOrientation(plain ? wdOrientPortrait : wdOrientLandscape);
        for (auto setMargin : {&cWordPageSetup::setTopMargin, &cWordPageSetup::setBottomMargin,
                               &cWordPageSetup::setLeftMargin, &cWordPageSetup::setRightMargin})
            (page.*setMargin)(plain ? 56.7 : 36);
        page.setTextColumns(layout.printFormat == 2 ? 3 : plain ? 1 : 2, 36);
        addStyles(doc);

        cWordRange at = doc.Range(0, 0);
        addParagraph(at, "<<ServType>>", "TeskTitle");
        addParagraph(at, "<<FeastName>>", "TeskTitleLine");
        addParagraph(at, "<<Date>> <<Time>>", "TeskTitleLine");
        addParagraph(at, "<<Location>>", "TeskTitleLine");
        // the picture's paragraph is split off first: a bookmark at a split
        // point would move into the next paragraph
        const long picture = at.Start();
        at.setStyle("TeskTitleLine");
        at.InsertParagraphAfter();
        at.Collapse(wdCollapseEnd);
        doc.Bookmarks().Add("Picture", doc.Range(picture, picture));

        const QStringList info = {
            "Theme: <<Theme>>",         "Sermon text: <<BibRef>>",    "Liturgical colour: <<DayColor>>",
            "Pastor: <<Pastor>>",       "Organist: <<Organist>>",     "Precentor: <<Precentor>>",
            "Music: <<Music>>",         "Collection: <<Collection>>", "Donation: <<Donation>>",
            "Readings:",                "<<Readings>>",               "Prayer of the day:",
            "<<PrayerOfTheDay>>",
        };
        for (const QString& line : info.mid(0, info.size() - 1))
            addParagraph(at, line, "TeskServiceInfo");
        at.InsertAfter(info.last());
        at.setStyle("TeskServiceInfo");
        at.Collapse(wdCollapseEnd);
        // The booklet's items begin in the second column of the title page.
        // The break makes the paragraph that starts there, so no empty
        // paragraph is left behind to spill over the full title column.
        if (layout.printFormat == 1)
            at.InsertBreak(wdColumnBreak);
        else
            at.InsertParagraphAfter();
        at.Collapse(wdCollapseEnd);
        at.setStyle("TeskLiturgyItemContent");
        doc.Bookmarks().Add("Start", at);
        doc.SaveAs(path, wdFormatTemplate);
    } catch (...) {
        doc.Close();
        throw;
    }
    try {
        doc.Close();
    } catch (const cFailure&) {
        // LibreOffice now and then dies while closing a template it has just
        // saved. The save had finished, so the file is whole: a fresh
        // instance takes over for the templates still to come.
        if (word.isRunning() || QFileInfo(path).size() == 0)
            throw;
        word = cWordApplication();
    }
}

} // namespace

QList<cDemoPageTemplate> demoPageTemplates()
{
    return {
        {"Plain.dot", 0, "Plain: A4 portrait, one column"},
        {"Booklet.dot", 1, "Booklet: A4 landscape, two columns, folded to A5"},
        {"TriFold.dot", 2, "Tri-fold: A4 landscape, three columns"},
        {"HalfSheet.dot", 3, "Half-sheet: A4 landscape, two columns, cut in half"},
    };
}

bool writeDemoPageTemplates(cWordApplication& word, const QString& outDir, QString* error)
{
    try {
        if (!QDir().mkpath(outDir))
            raiseFailure(errNo::PathNotFound, "The folder " + outDir + " could not be made.");
        for (const cDemoPageTemplate& layout : demoPageTemplates())
            writeTemplate(word, layout, QDir(outDir).filePath(layout.fileName));
        return true;
    } catch (const cFailure& failure) {
        if (error)
            *error = failure.description();
        return false;
    }
}

bool writeDemoPageTemplates(const QString& outDir, QString* error)
{
    try {
        cWordApplication word;
        return writeDemoPageTemplates(word, outDir, error);
    } catch (const cFailure& failure) {
        if (error)
            *error = failure.description();
        return false;
    }
}

void fillWithHymns(cWordDocument& doc, int pages, int extra)
{
    cWordRange at = doc.Bookmarks().Item("Start");
    at.Collapse(wdCollapseEnd);
    int more = extra;
    for (int item = 1; item < 1000 && more > 0; ++item) {
        if (doc.ComputeStatisticsPages() >= pages)
            --more;
        addParagraph(at, QString("Hymn %1").arg(item), "TeskSongTitle");
        for (int line = 1; line <= 4; ++line)
            addParagraph(at, QString("Verse line %1 of hymn %2, sung by all").arg(line).arg(item), "TeskSongContent");
    }
}
