#pragma once

// Values of the word-processor object model the documents are written
// against. The numbers are those of the original automation interface, so a
// rule that says "GoTo What = 1" reads the same in the code.

enum WdUnits : int {
    wdCharacter = 1,
    wdParagraph = 4,
};

enum WdGoToItem : int {
    wdGoToBookmark = -1,
    wdGoToPage = 1,
    wdGoToLine = 3,
};

enum WdGoToDirection : int {
    wdGoToAbsolute = 1,
    wdGoToNext = 2,
};

enum WdInformation : int {
    wdActiveEndPageNumber = 3,
    wdNumberOfPagesInDocument = 4,
    wdHorizontalPositionRelativeToPage = 5,
    wdVerticalPositionRelativeToTextBoundary = 8,
    wdWithInTable = 12,
};

enum WdBreakType : int {
    wdLineBreak = 6,
    wdPageBreak = 7,
    wdColumnBreak = 8,
};

enum WdCollapseDirection : int {
    wdCollapseEnd = 0,
    wdCollapseStart = 1,
};

enum WdViewType : int {
    wdPrintView = 3,
    wdPrintPreview = 4,
};

enum WdWindowState : int {
    wdWindowStateNormal = 0,
    wdWindowStateMaximize = 1,
    wdWindowStateMinimize = 2,
};

enum WdPageFit : int {
    wdPageFitNone = 0,
    wdPageFitFullPage = 1,
    wdPageFitBestFit = 2,
};

enum WdFindWrap : int {
    wdFindStop = 0,
    wdFindContinue = 1,
};

enum WdReplace : int {
    wdReplaceNone = 0,
    wdReplaceOne = 1,
    wdReplaceAll = 2,
};

enum WdSaveFormat : int {
    wdFormatDocument = 0,   // Word 97 document
    wdFormatTemplate = 1,   // Word 97 template
    wdFormatPDF = 17,
    wdFormatOpenDocumentText = 23,
};

enum WdOrientation : int {
    wdOrientPortrait = 0,
    wdOrientLandscape = 1,
};

enum WdParagraphAlignment : int {
    wdAlignParagraphLeft = 0,
    wdAlignParagraphCenter = 1,
    wdAlignParagraphRight = 2,
};
