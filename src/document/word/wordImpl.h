#pragma once

// The LibreOffice side of the word-processor layer. Only the sources of this
// folder include this header; it is the one place that sees UNO.

#include "document/word/cWordApplication.h"
#include "infra/cFailure.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace wordImpl {

using css::uno::Reference;

rtl::OUString toOU(const QString& text);
QString fromOU(const rtl::OUString& text);
rtl::OUString fileUrl(const QString& path);
QString unoMessage(const css::uno::Exception& e);

constexpr double kPointsPerHmm = 72.0 / 2540.0; // 1/100 mm to points
inline double toPoints(sal_Int32 hmm) { return hmm * kPointsPerHmm; }
inline sal_Int32 toHmm(double points) { return sal_Int32(points / kPointsPerHmm + (points >= 0 ? 0.5 : -0.5)); }

[[noreturn]] void raiseWord(const QString& message);

// Runs fn on the thread of the Qt event loop: at once when called there (or
// when there is no loop), else queued without waiting.
void postToMainThread(std::function<void()> fn);
// Whether an office could show a window here (DISPLAY or WAYLAND_DISPLAY).
bool hasDisplay();
css::beans::PropertyValue property(const char* name, const css::uno::Any& value);
bool onMainThread();

struct cDocState;

// One office process and the bridge to it.
struct cSession : std::enable_shared_from_this<cSession> {
    ~cSession();

    void start(const cWordApplication::cOptions& options);
    // start in two halves: the process is launched, and later connected to.
    void begin(const cWordApplication::cOptions& options);
    void finish();
    void quit();
    // True while the process runs and the bridge is up.
    bool running();
    // Records that the office has gone (bridge disposal, process exit) and
    // raises the quit event once.
    void noteDeath();
    void raiseQuitEvent();
    [[noreturn]] void raiseDead(const QString& what);

    std::shared_ptr<cDocState> adopt(const Reference<css::lang::XComponent>& component, const QString& path);
    void forget(const cDocState* doc);
    std::shared_ptr<cDocState> find(const Reference<css::uno::XInterface>& model);
    std::shared_ptr<cDocState> activeDocument();

    std::unique_ptr<QProcess> process;
    qint64 pid = 0; // of the running office, 0 when none
    std::atomic<int> callDepth{0}; // operations in progress, one inside another
    // Set by the watchdog when it killed the office; the operation it was
    // killed in and its limit, for the message.
    std::atomic<bool> hung{false};
    QString timedOperation;
    int timedLimitSeconds = 0;
    std::unique_ptr<QTemporaryDir> profile;
    QString program;
    QString pipeName;
    QString logFile;
    bool interactive = false;
    int startTimeoutMs = 0;
    QDeadlineTimer startDeadline;
    bool seeded = false; // the profile was copied from the kept seed

    Reference<css::uno::XComponentContext> context;
    Reference<css::frame::XDesktop2> desktop;
    // Calls a function of the layer's office script (officeScript.py) and
    // returns its result; the script is written into the profile on first use.
    css::uno::Any runScript(const char* function, const css::uno::Sequence<css::uno::Any>& args);
    Reference<css::uno::XInterface> scriptProvider;
    Reference<css::lang::XComponent> bridge;
    std::atomic<bool> gone{false};
    std::atomic<bool> quitting{false};
    std::atomic<bool> quitRaised{false};

    std::vector<std::shared_ptr<cDocState>> documents;
    std::weak_ptr<cDocState> active;
    bool visible = false;
    bool screenUpdating = true;
    QString printer;
    QString printProgram = "lp";
    Reference<css::datatransfer::XTransferable> clipboard;

    std::function<void(cWordDocument&, bool&)> beforeClose;
    std::function<void(cWordDocument&, bool&, bool&)> beforeSave;
    std::function<void()> quitHandler;

private:
    void launch();
    void forgetProcess();
    bool connect();
    void releaseLocks();
};

// Bounds the outermost operation in progress on a session: an office that
// does not answer within the operation's limit is killed by its process
// number, so that the waiting call fails instead of hanging. The limit is
// 10 minutes for opening, saving, exporting, inserting and printing and
// 2 minutes for everything else; SORVAND_OFFICE_TIMEOUT (seconds) sets
// one limit for all.
class cCallWatch {
public:
    cCallWatch(cSession& session, const QString& what);
    ~cCallWatch();
    cCallWatch(const cCallWatch&) = delete;
    cCallWatch& operator=(const cCallWatch&) = delete;

    struct cTicket;

private:
    cSession* mSession;
    std::shared_ptr<cTicket> mTicket;
};

// Runs one operation of the layer: UNO failures become cFailure, and a dead
// or unanswering office is reported as such.
template <class F>
auto guarded(cSession& session, const QString& what, F&& fn) -> decltype(fn())
{
    if (!session.running())
        session.raiseDead(what);
    cCallWatch watch(session, what);
    try {
        return fn();
    } catch (const css::lang::DisposedException&) {
        session.noteDeath();
        session.raiseDead(what);
    } catch (const css::uno::Exception& e) {
        if (session.hung || !session.running())
            session.raiseDead(what);
        raiseWord("LibreOffice could not " + what + ": " + unoMessage(e));
    }
}

// One open document and its view.
struct cDocState : std::enable_shared_from_this<cDocState> {
    std::shared_ptr<cSession> session() const;

    template <class F>
    auto run(const QString& what, F&& fn) const -> decltype(fn())
    {
        const std::shared_ptr<cSession> s = session();
        return guarded(*s, what, std::forward<F>(fn));
    }

    Reference<css::frame::XController> controller() const;
    Reference<css::frame::XFrame> frame() const;
    Reference<css::text::XTextViewCursor> viewCursor() const;
    // The view cursor seen as a text cursor.
    Reference<css::text::XTextCursor> selectionCursor() const { return Reference<css::text::XTextCursor>(viewCursor().get()); }
    Reference<css::beans::XPropertySet> firstPageStyle() const;
    Reference<css::beans::XPropertySet> pageStyleAt(const Reference<css::text::XTextRange>& at) const;

    // Character position of the start of r in the main text.
    long positionOf(const Reference<css::text::XTextRange>& r) const;
    // Characters in the span, a picture standing as a character counting one.
    long lengthOf(const Reference<css::text::XTextCursor>& span) const;
    // A cursor collapsed at the position (at the end when beyond it).
    Reference<css::text::XTextCursor> cursorAt(long position) const;
    Reference<css::text::XTextCursor> cursorOver(long start, long end) const;
    // A stable copy of where the range starts and ends.
    Reference<css::text::XTextCursor> copyOf(const Reference<css::text::XTextRange>& r) const;

    void dispatch(const QString& command) const;
    // Pages of the whole document, laid out to its end first: a view on a
    // screen lays out the rest of a document while it is idle.
    int pageCount() const;
    // One font size step of every text portion in the selection; portions
    // at the end of the steps stay. A failure when none can take the step.
    void stepFontSize(bool grow) const;
    // A new bookmark over the span (the name must be free).
    void addBookmark(const QString& name, const Reference<css::text::XTextRange>& span) const;
    void applyStyle(const Reference<css::text::XTextCursor>& cursor, const QString& name) const;
    // Inserts text at the end of the cursor's span (paragraph ends for
    // "\r\n", "\r" and "\n"); the cursor then covers the new text, joined
    // with what it covered before when keepStart is set.
    void insertText(const Reference<css::text::XTextCursor>& cursor, const QString& text, bool atEnd) const;
    void insertBreak(const Reference<css::text::XTextCursor>& cursor, WdBreakType type) const;
    // In place of the cursor's span; the filter follows from the file's
    // suffix unless given. The cursor then covers what was inserted.
    void insertFile(const Reference<css::text::XTextCursor>& cursor, const QString& fileName,
                    const QString& filter = QString()) const;
    long deleteSpan(const Reference<css::text::XTextCursor>& cursor, long count) const;
    QList<cWordInlineShape> inlineShapesIn(const Reference<css::text::XTextRange>& r) const;
    cWordInlineShape addPicture(const QString& fileName, const Reference<css::text::XTextCursor>& at) const;

    void selectSpan(const Reference<css::text::XTextRange>& start, const Reference<css::text::XTextRange>& end) const;

    // The same for cursors (UNO references do not convert to their bases).
    template <class T>
    long positionOf(const Reference<T>& r) const { return positionOf(range(r)); }
    template <class T>
    Reference<css::text::XTextCursor> copyOf(const Reference<T>& r) const { return copyOf(range(r)); }
    template <class T>
    QList<cWordInlineShape> inlineShapesIn(const Reference<T>& r) const { return inlineShapesIn(range(r)); }
    template <class T, class U>
    void selectSpan(const Reference<T>& start, const Reference<U>& end) const { selectSpan(range(start), range(end)); }
    template <class T>
    static Reference<css::text::XTextRange> range(const Reference<T>& r) { return Reference<css::text::XTextRange>(r.get()); }

    std::weak_ptr<cSession> owner;
    Reference<css::lang::XComponent> component;
    Reference<css::frame::XModel> model;
    Reference<css::text::XTextDocument> textDocument;
    Reference<css::text::XText> text;
    Reference<css::uno::XInterface> closeListener;
    Reference<css::uno::XInterface> saveInterceptor;
    QString fullName;
    QString filterName;
    int pageColumns = 1;
    int pageRows = 1;
    WdWindowState windowState = wdWindowStateNormal;
    bool closing = false;   // a close the layer itself asked for, already approved
};

// Where an insertion starts and ends afterwards, whatever the office does
// with cursors standing exactly at its edges: one mark stays on the
// character before the start, one on the character after the end (for an
// insertion that replaces the span between them). Each of start() and end()
// is asked once, after the insertion.
class cInsertionMarks {
public:
    cInsertionMarks(const cDocState& doc, const Reference<css::text::XTextRange>& at);
    cInsertionMarks(const cDocState& doc, const Reference<css::text::XTextRange>& startAt,
                    const Reference<css::text::XTextRange>& endAt);
    Reference<css::text::XTextCursor> start() const;
    Reference<css::text::XTextCursor> end() const;

private:
    const cDocState& mDoc;
    Reference<css::text::XTextCursor> mBefore;
    Reference<css::text::XTextCursor> mAfter;
    bool mAtStart = false;
    bool mAtEnd = false;
};

struct cRangeState {
    Reference<css::text::XTextCursor> cursor;
};

struct cShapeState {
    std::weak_ptr<cDocState> doc;
    Reference<css::beans::XPropertySet> shape;
    sal_Int32 naturalWidth = 0;  // 1/100 mm
    sal_Int32 naturalHeight = 0;
    bool lockAspectRatio = true;
};

// Helpers of the range and the selection.
template <class T>
T prop(const Reference<css::text::XTextCursor>& cursor, const char* name)
{
    T value{};
    Reference<css::beans::XPropertySet>(cursor, css::uno::UNO_QUERY_THROW)
            ->getPropertyValue(rtl::OUString::createFromAscii(name))
        >>= value;
    return value;
}
void setProp(const Reference<css::text::XTextCursor>& cursor, const char* name, const css::uno::Any& value);
// Moves the cursor count characters (backwards when negative); returns how
// many it moved.
long moveCharacters(const cDocState& doc, const Reference<css::text::XTextCursor>& cursor, long count, bool expand);
// Only characters are a unit the range and the selection move by.
void checkUnit(WdUnits unit);

} // namespace wordImpl
