#include "commands.h"

#include "cConsoleProgress.h"
#include "cOptions.h"
#include "cServiceReader.h"
#include "cTeskPublisher.h"
#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "infra/cSystemFormats.h"
#include "infra/mADO.h"
#include "resources/cStringTable.h"
#include "service/cLiturgyItem.h"
#include "service/cPopulateServiceInfo.h"
#include "service/cService.h"
#include "service/cTList.h"

#include <cstdio>

namespace {

void print(const QString& label, const QString& value)
{
    std::printf("%s: %s\n", qPrintable(label), qPrintable(value));
}

void printIndented(const QString& text)
{
    for (const QString& line : QString(text).replace("\r\n", "\n").split('\n'))
        std::printf("    %s\n", qPrintable(line));
}

void printFields(const cService& service)
{
    print("Service", QString::number(service.pID));
    print("Date", cSystemFormats::shortDate(service.pDate));
    print("Time", service.pTime.toString("HH:mm"));
    print("Service type", service.pServiceType);
    print("Location", service.pLocation);
    print("Feast", service.pFeast);
    print("Theme", service.pTheme);
    print("Bible reference", service.pBibleReference);
    print("Day colour", QString::number(service.pDayColor));
    print("Liturgy template", QString::number(service.pTemplateID));
    print("Sermon", QString::number(service.pSermonID));
    print("Communion", service.pCommunion ? "yes" : "no");
    print("Baptism", service.pBaptizm ? "yes" : "no");
}

} // namespace

// Prints a service as the component reads it: its fields, the information
// pane's facts and staff, and every liturgy item with what it refers to.
int runService(const QStringList& args)
{
    cOptions options(args, {"ini", "service", "edition", "user", "sub-language", "sql"}, {"content"});
    options.require({"ini", "service"});
    const cHostValues host = options.hostValues();
    if (!options.ok())
        return options.fail("service", "sorvand service --ini FILE --service ID [--edition N] [--user N] "
                                       "[--sub-language N] [--sql CONNINFO] [--content]");
    const QString& ini = host.ini;
    const bool sqlMode = host.sqlMode;
    const QString& conninfo = host.conninfo;
    const bool withContent = options.has("content");
    if (cOptions::iniMissing("service", ini))
        return 1;

    cTeskPublisher publisher;
    publisher.setPTeskIniFile(ini);
    publisher.setPSQLMode(sqlMode);
    publisher.setPConnectionString(conninfo);
    publisher.setPServiceID(host.service);
    publisher.setPVersion(host.edition);
    publisher.setPUser(host.user);
    publisher.setPSubLanguage(host.subLanguage);
    gLanguageBase() = languageBaseForVersion(host.edition);
    gAppTitle() = uiText(1001);
    if (!publisher.IsValidService()) {
        std::fprintf(stderr, "sorvand service: %s\n", qPrintable(uiText(1002)));
        return 1;
    }

    cTList list;
    cService record;
    cConsoleProgress progress("Reading liturgy items");
    QString error;
    const int typeOfRead = cService::kReadMainPlan | cService::kReadStaff | cService::kReadItems
                           | (withContent ? cLiturgyItem::kReadText : 0);
    const bool read = readServiceWithItems(host, typeOfRead, &progress, list, record, &error);
    progress.finish();
    if (!read) {
        std::fprintf(stderr, "sorvand service: %s (edition %d)\n", qPrintable(error), host.edition);
        return 1;
    }

    printFields(record);

    cTList pane;
    cPopulateServiceInfo filler;
    filler.pTList = &pane;
    filler.pService = &record;
    filler.pTeskIniFile = ini;
    filler.pVersion = host.edition;
    filler.pUser = host.user;
    filler.pSQLMode = sqlMode;
    filler.pConnectionString = conninfo;
    filler.mPopulateServiceInfo();
    for (int i = 0; i < pane.ListCount(); ++i)
        std::printf("%s\n", qPrintable(pane.ItemText(i)));
    filler.mPopulateMinisters();
    for (int i = 0; i < pane.ListCount(); ++i)
        std::printf("%s\n", qPrintable(pane.ItemText(i)));
    for (const cMinister& minister : record.pcolMinisters)
        print("Assigned " + minister.pFunction, minister.pName);

    for (int i = 0; i < list.ListCount(); ++i) {
        cLiturgyItem& item = *list.ItemObject(i);
        std::printf("%d\t%d\t%d\t%s\t%s\t%s\t%d\n", i, item.pComponentID, item.pContentID,
                    qPrintable(list.ItemValues("GUID", i).toString()), qPrintable(item.pTitle),
                    qPrintable(item.pDataFile), item.mIncludeParam());
        if (withContent) {
            if (!item.pItemContent.isEmpty())
                printIndented(item.pItemContent);
            item.mResolveScoreFiles();
            for (const QString& score : item.pScoreFiles)
                std::printf("    score: %s\n", qPrintable(score));
        }
    }
    return 0;
}
