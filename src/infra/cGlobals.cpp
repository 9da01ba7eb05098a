/*
 * Keeps one shared set of process-wide objects behind a weak pointer, so acquire hands every
 * caller the same set until the last owner releases it, and exposes its parts through accessors
 * that throw when no set exists.
 */
#include "infra/cGlobals.h"

#include "infra/CErrHandler.h"
#include "infra/CWinHelp.h"
#include "infra/cPrompt.h"
#include "infra/mADO.h"
#include "infra/mGarbageFiles.h"

#include <stdexcept>

namespace {

// Weak, so the set lives only as long as its owners; gCurrent is the raw pointer the accessors and
// cGlobals::current read.
std::weak_ptr<cGlobals> gShared;
cGlobals* gCurrent = nullptr;

cGlobals& current()
{
    if (gCurrent == nullptr)
        throw std::logic_error("the component's process-wide objects do not exist");
    return *gCurrent;
}

} // namespace

cGlobals::cGlobals()
{
    gCurrent = this;
    prompt = std::make_unique<cConsolePrompt>();
    errHandler = std::make_unique<CErrHandler>();
    garbageFiles = std::make_unique<cGarbageFiles>();
    help = std::make_unique<CWinHelp>();
}

cGlobals::~cGlobals()
{
    help.reset();
    backupFiles.reset();
    connections.reset();
    // Garbage files are cleaned after the connections are released and before their list goes;
    // gCurrent is cleared last so accessors called during teardown still find the set.
    cleanGarbageFiles();
    garbageFiles.reset();
    errHandler.reset();
    prompt.reset();
    gCurrent = nullptr;
}

std::shared_ptr<cGlobals> cGlobals::acquire()
{
    if (auto existing = gShared.lock())
        return existing;
    std::shared_ptr<cGlobals> made(new cGlobals());
    gShared = made;
    return made;
}

cGlobals* cGlobals::current()
{
    return gCurrent;
}

CErrHandler& gErrHandler() { return *current().errHandler; }

cConnections& gConnections()
{
    cGlobals& globals = current();
    // Connections are made on first request; gHasConnections checks for them without creating
    // them.
    if (!globals.connections)
        globals.connections = std::make_unique<cConnections>();
    return *globals.connections;
}

bool gHasConnections() { return gCurrent != nullptr && gCurrent->connections != nullptr; }
cGarbageFiles& gGarbageFiles() { return *current().garbageFiles; }
CWinHelp& gHelp() { return *current().help; }
iPrompt& gPrompt() { return *current().prompt; }
int& gLanguageBase() { return current().languageBase; }
int& gSubLanguage() { return current().subLanguage; }
bool& gRBMode() { return current().rbMode; }
QString& gAppTitle() { return current().appTitle; }
QString& gHelpFile() { return current().helpFile; }

void setPrompt(std::unique_ptr<iPrompt> prompt)
{
    current().prompt = std::move(prompt);
}
