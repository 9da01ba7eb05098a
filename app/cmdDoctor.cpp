#include "commands.h"
int runDoctor(const QStringList&) { return 0; }
