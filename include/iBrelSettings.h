#pragma once

// The host's settings object: what a host that runs the component in its
// hosted mode hands the entry object (cTeskPublisher::setPBrelSettings).
// With it the window takes the service's liturgy order from the host's
// service data file and the service's date, feast, type and liturgy
// template from here, and paints its bars in the host's colour.

#include "cTeskPublisherExport.h"

#include <QDate>
#include <QString>

class TESKPUBLISHER_EXPORT iBrelSettings {
public:
    virtual ~iBrelSettings() = default;

    // The service data file: the service's liturgy order as a saved liturgy
    // list (docs/liturgy-list-format.md) whose items carry their component
    // as the mark and their content as the long value.
    virtual QString pServicedataFile() const = 0;
    // The name of the service's liturgy template; the service's type.
    virtual QString pTemplateName() const = 0;

    // What a host may leave out: the defaults ask for nothing.

    // The colour of the window's bars as 0xRRGGBB (red in the high byte);
    // 0 leaves the bars in the desktop's colours, so pure black is not
    // available.
    virtual unsigned int pBarsBackColor() const { return 0; }
    // The service's date.
    virtual QDate pDate() const { return {}; }
    // The service's feast (an ID of tbFeasts in the liturgy database); 0 for none.
    virtual int pFeastID() const { return 0; }
    // The service's liturgy template (a standard template, or a user's copy
    // from 1000 on); it chooses the template group.
    virtual int pTemplateID() const { return 0; }
};
