#pragma once

#include "support/cTestEnvironment.h"
#include "ui/fPublisher.h"

#include <QString>

#include <functional>
#include <memory>

// The demo parish of an edition, written once per test program.
struct cDemoSite {
    QString ini;
    QString templateRoot;
    int edition = 47;
    // The GUID of the page template with the print format in the filter
    // template at the position (the demo lists "full service" first).
    QString pageTemplate(int printFormat, int filterPosition = 0) const;
};

class cWindowTest : public cGlobalsFixture {
protected:
    void TearDown() override;

    // Writes the parish (once) and, with withTemplates, its page templates
    // through the office.
    static const cDemoSite& site(int edition = 47, bool withTemplates = false);
    // A window on the service with the host values the entry object would
    // set (and the host's settings object, for the hosted mode), after
    // mInitialize (its result in started).
    fPublisher& start(int serviceID, int edition = 47, std::shared_ptr<iBrelSettings> settings = nullptr);
    // Runs the event loop until done() or the timeout; returns done().
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000);

    std::unique_ptr<fPublisher> window;
    bool started = false;
};
