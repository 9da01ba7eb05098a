#pragma once

#include <QString>

#include <memory>

class CErrHandler;
class cConnections;
class cGarbageFiles;
class CWinHelp;
class iPrompt;

// The process-wide objects every part of the component reaches directly.
// One set exists while at least one owner (an entry object, a command-line
// run, a test fixture) holds it; the last owner's release tears it down in
// the order the component relies on.
// A process-wide object of a higher layer that the set owns (the saved
// versions): released after the help object and before the connections.
class cProcessObject {
public:
    virtual ~cProcessObject() = default;
};

class cGlobals {
public:
    // Returns the current set, creating it when there is none.
    static std::shared_ptr<cGlobals> acquire();
    // The current set, or nullptr.
    static cGlobals* current();

    ~cGlobals();
    cGlobals(const cGlobals&) = delete;
    cGlobals& operator=(const cGlobals&) = delete;

    std::unique_ptr<CErrHandler> errHandler;
    std::unique_ptr<cConnections> connections; // made by the first getConnection
    std::unique_ptr<cGarbageFiles> garbageFiles;
    std::unique_ptr<CWinHelp> help;
    std::unique_ptr<cProcessObject> backupFiles; // made by the first use of gBackupFiles
    std::unique_ptr<iPrompt> prompt;

    int languageBase = 8000;
    int subLanguage = 0;
    bool rbMode = false;
    QString appTitle;
    QString helpFile;

private:
    cGlobals();
};

// Accessors under the names the component uses. They throw std::logic_error
// when no process-wide set exists (a programming error, not a user failure).
CErrHandler& gErrHandler();
cConnections& gConnections();
bool gHasConnections();
cGarbageFiles& gGarbageFiles();
CWinHelp& gHelp();
iPrompt& gPrompt();
int& gLanguageBase();
int& gSubLanguage();
bool& gRBMode();
QString& gAppTitle();
QString& gHelpFile();

// Replaces the prompt service (the window installs its own; tests record).
void setPrompt(std::unique_ptr<iPrompt> prompt);
