#pragma once

#include "iBrelSettings.h"

// A host's settings object for the hosted mode, as a host fills it.
struct cHostSettings : iBrelSettings {
    QString pServicedataFile() const override { return file; }
    QString pTemplateName() const override { return templateName; }
    unsigned int pBarsBackColor() const override { return barsBackColor; }
    QDate pDate() const override { return date; }
    int pFeastID() const override { return feastID; }
    int pTemplateID() const override { return templateID; }

    QString file;
    QString templateName;
    unsigned int barsBackColor = 0;
    QDate date;
    int feastID = 0;
    int templateID = 0;
};
