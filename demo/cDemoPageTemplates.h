#pragma once

// The demo page templates: Word 97 templates (document class "DOC"), one
// per print format. File names, as the demo catalog rows name them:
//
//   "Plain.dot"      print format 0, A4 portrait, one column
//   "Booklet.dot"    print format 1, A4 landscape, two columns; the first
//                    column is the title page, "Start" opens the second
//   "TriFold.dot"    print format 2, A4 landscape, three columns
//   "HalfSheet.dot"  print format 3, A4 landscape, two columns
//
// Each carries the styles "TeskSongTitle", "TeskSongContent",
// "TeskReadingTitle", "TeskReadingContent", "TeskLiturgyItemTitle",
// "TeskLiturgyItemContent", "TeskBranch" and "TeskMainBranch", the bookmarks
// "Picture" and "Start", a title block and a boxed service-information
// block with the merge placeholders ("<<Date>>", "<<Theme>>", ...). The staff
// placeholders are "<<Pastor>>", "<<Organist>>" and "<<Precentor>>".

#include <QList>
#include <QString>

class cWordApplication;
class cWordDocument;

struct cDemoPageTemplate {
    QString fileName;
    int printFormat = 0;
    QString description;
};

QList<cDemoPageTemplate> demoPageTemplates();

// Writes the four templates into outDir (made when missing), overwriting
// earlier ones. Starts a private word processor for the work; false with
// the reason in error after a failure.
bool writeDemoPageTemplates(const QString& outDir, QString* error);
// The same with a running word processor.
bool writeDemoPageTemplates(cWordApplication& word, const QString& outDir, QString* error);

// A document of known shape for the output's tests and benchmark: doc, made
// from a demo template, filled after "Start" with numbered hymns ("Hymn k",
// then four lines "Verse line j of hymn k, sung by all") until `pages` pages
// have begun, and then with `extra` hymns more.
void fillWithHymns(cWordDocument& doc, int pages, int extra);
