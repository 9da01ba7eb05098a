/*
 * Implements the error handler. Push and Pop keep procedure names in a fixed-size list indexed by
 * a stack pointer, and can echo each push to a trace file. HandleError records the failure and
 * lets beforeReport cancel. If not cancelled, it writes ERRORS.TXT and a log line, shows a message
 * and then calls afterReport.
 */
#include "infra/CErrHandler.h"

#include "infra/cAppInfo.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "infra/cSystemFormats.h"
#include "infra/modLog.h"

#include <QDateTime>
#include <QDir>

namespace {

const char* const kCrLf = "\r\n";
constexpr int kDescriptionLimit = 255;

} // namespace

CErrHandler::CErrHandler()
    : mDestination(cAppInfo::writableAppPath() + QStringLiteral("/ERRORS.TXT"))
{
    // The list holds max+3 slots, so indices 0 to max are always valid. Push increments before
    // writing, so slot 0 is never filled.
    mStack.fill(QString(), mMaxProcStackItems + 3);
}

CErrHandler::~CErrHandler() = default;

void CErrHandler::setMaxProcStackItems(int value)
{
    mMaxProcStackItems = value;
    // Resizing clears every stored name but keeps the stack pointer, so procedures pushed before
    // the change no longer appear in reports.
    mStack = QStringList();
    mStack.fill(QString(), value + 3);
}

void CErrHandler::setTraceExecution(bool value)
{
    mTraceExecution = value;
    if (!value) {
        mTraceFile.reset();
        return;
    }
    const QString path = cAppInfo::writableAppPath() + QStringLiteral("/trace.log");
    // The old trace file is deleted and a new one opened. If opening fails, tracing stays switched
    // on but writes nothing because mTraceFile is null.
    QFile::remove(path);
    mTraceFile = std::make_unique<QFile>(path);
    if (!mTraceFile->open(QIODevice::WriteOnly | QIODevice::Truncate))
        mTraceFile.reset();
}

void CErrHandler::Push(const QString& procedureName)
{
    // The pointer keeps counting past the limit so Pop stays balanced, but those names are not
    // stored. With the default 100, the 101st nested push is counted and not recorded.
    ++mStackPointer;
    if (mStackPointer <= mMaxProcStackItems)
        mStack[mStackPointer] = procedureName;
    if (mTraceExecution && mTraceFile) {
        // Flushed after each name, so the trace holds every procedure entered up to the last
        // write.
        mTraceFile->write((procedureName + kCrLf).toUtf8());
        mTraceFile->flush();
    }
}

void CErrHandler::Pop()
{
    if (mStackPointer <= mMaxProcStackItems)
        mStack[mStackPointer] = QString();
    // Clamped at 0, so an extra Pop cannot make the pointer negative.
    mStackPointer = std::max(0, mStackPointer - 1);
}

void CErrHandler::NoteFailure(const QString& description)
{
    ++mFailureCount;
    mLastFailure = description;
}

void CErrHandler::HandleError(const cFailure& failure)
{
    // The failure is counted before beforeReport runs, so cancelled reports are counted too.
    NoteFailure(failure.description());
    mErrNumber = failure.number();
    mErrLine = failure.line();
    mErrDescription = failure.description();
    // The failing procedure is the name on top of the stack; past the limit it is empty.
    mErrProcedure = mStackPointer <= mMaxProcStackItems ? mStack[mStackPointer] : QString();
    // Falls back to the application title only while no title is set, and that title is then kept
    // for later reports.
    if (mErrTitle.isEmpty())
        mErrTitle = gAppTitle();

    bool cancel = false;
    if (beforeReport)
        beforeReport(cancel);
    // A cancelled report writes no file, shows nothing and skips afterReport, but the error fields
    // above are already updated.
    if (cancel)
        return;

    writeReport();

    if (mDisplayMsgOnError) {
        gPrompt().beep();
        gPrompt().show(messageText(), mErrTitle, ePromptIcon::Critical, ePromptButtons::Ok);
    }
    if (afterReport)
        afterReport();
}

QString CErrHandler::messageText() const
{
    // An error line of 0 is shown as <unknown>.
    const QString line = mErrLine == 0 ? QStringLiteral("<unknown>") : QString::number(mErrLine);
    QString text = "The following error has occurred in procedure: \n" + mErrProcedure + " on line "
                   + line + "\nError (" + QString::number(mErrNumber) + ") " + mErrDescription;
    if (!mCurrentOperation.isEmpty())
        text += "\nCurrent Operation: " + mCurrentOperation;
    return text;
}

void CErrHandler::writeReport()
{
    // The description is cut to 255 characters for the file and the log line; the message box gets
    // the full text.
    const QString description = mErrDescription.left(kDescriptionLimit);
    QStringList lines;
    lines << mErrTitle + " Application Error Information" << QString(36, '=')
          << "Current Time   : " + cSystemFormats::generalDate(QDateTime::currentDateTime())
          << "Error String   : " + description
          << "Error Number   : " + QString::number(mErrNumber)
          << "Error Line     : " + QString::number(mErrLine)
          << "Error Procedure: " + mErrProcedure << QString() << "Procedure Stack"
          << QString(15, '-');
    for (int i = 0; i < mStack.size(); ++i) {
        if (!mStack[i].isEmpty())
            lines << QStringLiteral("%1").arg(i, 2, 10, QChar('0')) + QString(2 * i, ' ') + mStack[i];
    }
    lines << QString();
    if (!mCurrentOperation.isEmpty())
        lines << "Current Operation: " + mCurrentOperation;
    if (mIncludeExpandedInfo) {
        lines << QString() << "Additional Information" << QString(22, '-')
              << "Current Directory: " + QDir::currentPath() << "App Title: " + gAppTitle()
              << "App CompanyName: " + cAppInfo::companyName()
              << "App Major: " + QString::number(cAppInfo::major())
              << "App Minor: " + QString::number(cAppInfo::minor())
              << "App Revision: " + QString::number(cAppInfo::revision())
              << "App Path: " + cAppInfo::appPath() << "App ProductName: " + cAppInfo::productName();
    }

    // Removed and rewritten, so the file holds only the latest error. A failed open or a short
    // write returns at once, and no log line is written.
    QFile::remove(mDestination);
    QFile file(mDestination);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QByteArray bytes = (lines.join(kCrLf) + kCrLf).toUtf8();
    if (file.write(bytes) != bytes.size())
        return;
    file.close();
    modLog::writeLog({mErrProcedure, "Error (" + QString::number(mErrNumber) + ") " + description});
}
