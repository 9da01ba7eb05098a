#pragma once

#include "support/cTestEnvironment.h"
#include "ui/fPublisher.h"

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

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
    // Runs act on the widget that found() returns (a modal dialog, a popup
    // menu) once it shows, as the user would answer it; the wait ends with
    // owner.
    static void whenShown(QObject* owner, std::function<QWidget*()> found, std::function<void(QWidget&)> act);
    template <typename tDialog>
    static void answerNextDialog(QObject* owner, std::type_identity_t<std::function<void(tDialog&)>> answer)
    {
        whenShown(
            owner, [] { return qobject_cast<tDialog*>(QApplication::activeModalWidget()); },
            [answer](QWidget& dialog) { answer(static_cast<tDialog&>(dialog)); });
    }

    std::unique_ptr<fPublisher> window;
    bool started = false;
};
