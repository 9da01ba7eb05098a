#pragma once

#include <QString>

// Opens the component's help file at a topic.
class CWinHelp {
public:
    QString HelpFile;
    // Opens the help file; the topic becomes the address's fragment.
    bool OpenContext(int topic);
};

// Opens a file with the program the desktop associates with it.
namespace CShellExecute {
bool LaunchDocument(const QString& path);
}
