#include "commands.h"

#include "cOptions.h"
#include "cServiceReader.h"
#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "resources/cStringTable.h"
#include "service/cLiturgyItem.h"
#include "service/cService.h"
#include "service/cTList.h"
#include "templates/cFilterTemplate.h"
#include "templates/cIncludeSetting.h"
#include "templates/cLiturgyTemplateCategory.h"
#include "templates/cOutlineIncludeRules.h"
#include "templates/cPageTemplate.h"
#include "templates/cPageTemplateGroup.h"

#include <cstdio>

namespace {

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

// The same settings for every catalog reader.
template <class T>
void place(T& reader, const QString& root, const QString& setupFile, int edition, bool sqlMode, const QString& conninfo)
{
    reader.pRootPath = root;
    reader.pSetupFile = setupFile;
    reader.pVersion = edition;
    reader.pSQLMode = sqlMode;
    reader.pConnectionString = conninfo;
}

} // namespace

// Shows which templates the catalog offers a service, and with a page
// template, what of each liturgy line would be printed.
int runTemplates(const QStringList& args)
{
    cOptions options(args, {"ini", "service", "edition", "user", "sql", "page-template", "root", "setup-file"},
                     {"remove-optional"});
    options.require({"ini", "service"});
    const cHostValues host = options.hostValues();
    if (!options.ok())
        return options.fail("templates", "sorvand templates --ini FILE --service ID [--edition N] [--user N] "
                                         "[--sql CONNINFO] [--page-template GUID] [--remove-optional] [--root PATH] "
                                         "[--setup-file NAME]");
    const QString& ini = host.ini;
    const bool sqlMode = host.sqlMode;
    const QString& conninfo = host.conninfo;
    if (cOptions::iniMissing("templates", ini))
        return 1;
    const QString setupFile = options.setupFile();
    const QString root = resolveTemplateRoot(options.value("root"), ini, sqlMode, setupFile, host.edition);

    auto globals = cGlobals::acquire();
    gLanguageBase() = languageBaseForVersion(host.edition);
    gAppTitle() = uiText(1001);

    cLiturgyTemplateCategory category;
    place(category, root, setupFile, host.edition, sqlMode, conninfo);
    category.pTeskIniFile = ini;
    category.pServiceID = host.service;
    if (!category.mResolve()) {
        std::fprintf(stderr, "sorvand templates: no template group of edition %d fits the liturgy template of service %d\n",
                     host.edition, host.service);
        return 1;
    }
    std::printf("Liturgy template: %d\n", category.pLiturgyTemplateID);
    cPageTemplateGroups groups;
    place(groups, root, setupFile, host.edition, sqlMode, conninfo);
    groups.mReadAll();
    QString groupTitle;
    for (const cPageTemplateGroup& group : groups.pPageTemplateGroups) {
        if (group.pGUID == category.pTemplateGroupGUID)
            groupTitle = group.pTitle;
    }
    std::printf("Template group: %s %s\n", qPrintable(category.pTemplateGroupGUID), qPrintable(groupTitle));

    cFilterTemplates filters;
    place(filters, root, setupFile, host.edition, sqlMode, conninfo);
    filters.pTemplateGroupGUID = category.pTemplateGroupGUID;
    filters.mReadAll();
    for (const cFilterTemplate& filter : filters.pFilterTemplates) {
        std::printf("Filter template: %d %s %s\n", filter.pID, qPrintable(filter.pGUID), qPrintable(filter.pTitle));
        cPageTemplates pages;
        place(pages, root, setupFile, host.edition, sqlMode, conninfo);
        pages.pFilterTemplateID = filter.pID;
        pages.mReadAll();
        for (const cPageTemplate& page : pages.pPageTemplates)
            std::printf("    %d\t%s\t%s\t%d\t%d\n", page.pID, qPrintable(page.pGUID), qPrintable(page.pTitle),
                        page.pPrintFormat, page.pMusicScalePercentage);
    }

    if (!options.has("page-template"))
        return 0;

    cTList list;
    cService record;
    QString error;
    if (!readServiceWithItems(host, cService::kReadItems, nullptr, list, record, &error)) {
        std::fprintf(stderr, "sorvand templates: %s (edition %d)\n", qPrintable(error), host.edition);
        return 1;
    }

    cOutlineIncludeRules rules;
    rules.pTList = &list;
    rules.pLiturgyTemplateID = category.pLiturgyTemplateID;
    rules.pTeskIniFile = ini;
    rules.pRootPath = root;
    rules.pSetupFile = setupFile;
    rules.pVersion = host.edition;
    rules.pSQLMode = sqlMode;
    rules.pConnectionString = conninfo;
    rules.pRemoveOptionalItems = options.has("remove-optional");
    rules.loadIncludeSettings(options.value("page-template"));
    for (int row = 0; row < list.ListCount(); ++row) {
        const cIncludeSetting& setting = *rules.settingOf(row);
        std::printf("%d\t%s\t%d\ttitle=%s\tcontent=%s\tscore=%s\t%s\t%s\n", row,
                    qPrintable(list.ItemValues("GUID", row).toString()), list.ItemValues("ComponentID", row).toInt(),
                    yesNo(setting.pIncludeTitle), yesNo(setting.pIncludeContent), yesNo(setting.pIncludeScore),
                    qPrintable(setting.pTitleMSWordStyle), qPrintable(setting.pContentMSWordStyle));
    }
    return 0;
}
