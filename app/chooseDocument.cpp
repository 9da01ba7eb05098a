/*
 * Builds an engine for the host and runs the document dialog modally for one service, returning
 * the chosen document's ID, or 0 when the dialog does not initialize or nothing is chosen.
 */
#include "chooseDocument.h"

#include "engine/cEngine.h"
#include "ui/fDocOpen.h"

int sorvand::chooseDocument(const cHostContext& host, int serviceID)
{
    const cEngine engine(host);
    fDocOpen dialog(engine);
    dialog.pServiceID = serviceID;
    if (!dialog.mInitialize())
        return 0;
    dialog.exec();
    return dialog.pDocument ? dialog.pDocument->pID : 0;
}
