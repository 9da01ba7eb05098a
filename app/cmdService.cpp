/*
 * Implements the service command, which prints one service as labelled lines followed by one
 * tab-separated row per liturgy item. It opens the service through the engine, reading the main
 * plan, staff and items, and asks for item text only with --content. Item-reading progress is
 * shown on standard error and finished before any output. With --content, each row is followed by
 * the item's text indented by four spaces and then its score files, resolved just before they are
 * listed.
 */
#include "commands.h"

#include "cConsoleProgress.h"
#include "cOptions.h"
#include "engine/cEngine.h"
#include "infra/cSystemFormats.h"
#include "service/cLiturgyItem.h"
#include "service/cMinister.h"

#include <cstdio>

namespace {

void print(const QString& label, const QString& value)
{
    std::printf("%s: %s\n", qPrintable(label), qPrintable(value));
}

void printIndented(const QString& text)
{
    // Windows line ends become plain newlines first, so "a\r\nb" prints as two indented lines
    // without stray carriage returns. The copy is needed because replace changes the string it is
    // called on.
    for (const QString& line : QString(text).replace("\r\n", "\n").split('\n'))
        std::printf("    %s\n", qPrintable(line));
}

void printFields(const cService& service)
{
    print("Service", QString::number(service.pID));
    print("Date", cSystemFormats::shortDate(service.pDate));
    // The time is printed in 24-hour hours and minutes, independent of the locale.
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
    const cHostContext host = options.host();
    const auto serviceID = options.number("service", 0);
    if (!options.ok())
        return options.fail("service", "sorvand service --ini FILE --service ID [--edition N] [--user N] "
                                       "[--sub-language N] [--sql CONNINFO] [--content]");
    const bool withContent = options.has("content");

    if (cOptions::iniMissing("service", host.pTeskIniFile))
        return 1;
    cEngine engine(host);
    cOpenService service;
    cConsoleProgress progress("Reading liturgy items");
    // The read flags are combined bitwise, and the item text flag is requested only with
    // --content.
    const int typeOfRead = cService::kReadMainPlan | cService::kReadStaff | cService::kReadItems
                           | (withContent ? cLiturgyItem::kReadText : 0);
    const cOutcome opened = engine.openService(*serviceID, typeOfRead, &progress, service);
    progress.finish();
    if (!opened)
        return cOptions::failed("service", opened.reason(), host);

    const cService& record = service.pService;
    printFields(record);
    for (const QString& line : service.pFacts)
        std::printf("%s\n", qPrintable(line));
    for (const QString& line : service.pStaff)
        std::printf("%s\n", qPrintable(line));
    // Each assigned minister is printed with its function in the label, after the facts and staff
    // lines.
    for (const cMinister& minister : record.pcolMinisters)
        print("Assigned " + minister.pFunction, minister.pName);

    cTList& list = service.pTList;
    for (int i = 0; i < list.ListCount(); ++i) {
        cLiturgyItem& item = *list.ItemObject(i);
        // Columns: row index, component ID, content ID, the row's GUID from the list, title, data
        // file and include parameter.
        std::printf("%d\t%d\t%d\t%s\t%s\t%s\t%d\n", i, item.pComponentID, item.pContentID,
                    qPrintable(list.ItemValues("GUID", i).toString()), qPrintable(item.pTitle),
                    qPrintable(item.pDataFile), item.mIncludeParam());
        if (withContent) {
            if (!item.pItemContent.isEmpty())
                printIndented(item.pItemContent);
            // Resolving fills pScoreFiles, which is then listed for this item.
            item.mResolveScoreFiles();
            for (const QString& score : item.pScoreFiles)
                std::printf("    score: %s\n", qPrintable(score));
        }
    }
    return 0;
}
