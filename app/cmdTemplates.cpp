/*
 * Implements the templates command in two stages. First it asks the engine which liturgy template,
 * template group and filter templates the catalog offers the service, and lists each filter's page
 * templates as ID, GUID, title, print format and music scale. Only with --page-template does it go
 * on to open the service's items. It then asks which parts of each liturgy row that page template
 * would print, using the liturgy template ID found in the first stage.
 */
#include "commands.h"

#include "cOptions.h"
#include "engine/cEngine.h"
#include "templates/cPageTemplate.h"

#include <cstdio>

namespace {

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

} // namespace

// Shows which templates the catalog offers a service, and with a page
// template, what of each liturgy line would be printed.
int runTemplates(const QStringList& args)
{
    cOptions options(args, {"ini", "service", "edition", "user", "sql", "page-template", "root", "setup-file"},
                     {"remove-optional"});
    options.require({"ini", "service"});
    const cHostContext host = options.host();
    const auto serviceID = options.number("service", 0);
    if (!options.ok())
        return options.fail("templates", "sorvand templates --ini FILE --service ID [--edition N] [--user N] "
                                         "[--sql CONNINFO] [--page-template GUID] [--remove-optional] [--root PATH] "
                                         "[--setup-file NAME]");

    if (cOptions::iniMissing("templates", host.pTeskIniFile))
        return 1;
    cEngine engine(host);
    cTemplateOffer offer;
    if (const cOutcome offered = engine.offerTemplates(*serviceID, offer); !offered)
        return cOptions::failed("templates", offered.reason(), host);
    std::printf("Liturgy template: %d\n", offer.pLiturgyTemplateID);
    std::printf("Template group: %s %s\n", qPrintable(offer.pTemplateGroupGUID), qPrintable(offer.pTemplateGroupTitle));
    for (const cTemplateOffer::cFilter& filter : offer.pFilters) {
        std::printf("Filter template: %d %s %s\n", filter.pFilter.pID, qPrintable(filter.pFilter.pGUID),
                    qPrintable(filter.pFilter.pTitle));
        for (const cPageTemplate& page : filter.pPageTemplates)
            std::printf("    %d\t%s\t%s\t%d\t%d\n", page.pID, qPrintable(page.pGUID), qPrintable(page.pTitle),
                        page.pPrintFormat, page.pMusicScalePercentage);
    }

    // Without --page-template, the listing of the offer is the whole output.
    if (!options.has("page-template"))
        return 0;

    cOpenService service;
    // Only the items are read, and no progress object is passed, so nothing is drawn on standard
    // error.
    if (const cOutcome opened = engine.openService(*serviceID, cService::kReadItems, nullptr, service); !opened)
        return cOptions::failed("templates", opened.reason(), host);
    std::vector<cIncludeSetting> lines;
    // The liturgy template comes from the offer above, not from the command line.
    if (const cOutcome printed = engine.printedLines(service, offer.pLiturgyTemplateID, options.value("page-template"),
                                                     options.has("remove-optional"), lines);
        !printed)
        return cOptions::failed("templates", printed.reason(), host);
    const cTList& list = service.pTList;
    for (int row = 0; row < list.ListCount(); ++row) {
        // Each list row is paired with the setting at the same position in lines.
        const cIncludeSetting& setting = lines[row];
        // Columns: row, GUID, component ID, whether title, content and score are printed, then the
        // title style and the content style.
        std::printf("%d\t%s\t%d\ttitle=%s\tcontent=%s\tscore=%s\t%s\t%s\n", row,
                    qPrintable(list.ItemValues("GUID", row).toString()), list.ItemValues("ComponentID", row).toInt(),
                    yesNo(setting.pIncludeTitle), yesNo(setting.pIncludeContent), yesNo(setting.pIncludeScore),
                    qPrintable(setting.pTitleMSWordStyle), qPrintable(setting.pContentMSWordStyle));
    }
    return 0;
}
