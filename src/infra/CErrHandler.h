#pragma once

#include "infra/cFailure.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Keeps the stack of running procedures and reports failures: the report
// file (only the latest error), one log line and a message to the user.
class CErrHandler {
public:
    CErrHandler();
    ~CErrHandler();

    QString Destination() const { return mDestination; }
    bool DisplayMsgOnError() const { return mDisplayMsgOnError; }
    void setDisplayMsgOnError(bool value) { mDisplayMsgOnError = value; }
    bool IncludeExpandedInfo() const { return mIncludeExpandedInfo; }
    void setIncludeExpandedInfo(bool value) { mIncludeExpandedInfo = value; }
    int MaxProcStackItems() const { return mMaxProcStackItems; }
    void setMaxProcStackItems(int value);
    bool TraceExecution() const { return mTraceExecution; }
    void setTraceExecution(bool value);

    void Push(const QString& procedureName);
    void Pop();
    // Reports the failure being handled by the procedure on top of the stack.
    void HandleError(const cFailure& failure);
    int pCurStackPointer() const { return mStackPointer; }

    // Every failure reported so far, through HandleError or by the database
    // layer's own message: a task that lets its procedures report and go on
    // compares the count before and after, to know it is incomplete.
    void NoteFailure(const QString& description);
    int FailureCount() const { return mFailureCount; }
    QString LastFailure() const { return mLastFailure; }
    long ErrNumber() const { return mErrNumber; }
    int ErrLine() const { return mErrLine; }
    QString ErrDescription() const { return mErrDescription; }
    QString ErrProcedure() const { return mErrProcedure; }
    QString ErrTitle() const { return mErrTitle; }
    void setErrTitle(const QString& value) { mErrTitle = value; }
    QString CurrentOperation() const { return mCurrentOperation; }
    void setCurrentOperation(const QString& value) { mCurrentOperation = value; }

    // Subscribers around a report; before-report may cancel it.
    std::function<void(bool& cancel)> beforeReport;
    std::function<void()> afterReport;

private:
    void writeReport();
    QString messageText() const;

    int mMaxProcStackItems = 100;
    bool mIncludeExpandedInfo = true;
    bool mDisplayMsgOnError = true;
    bool mTraceExecution = false;
    int mFailureCount = 0;
    QString mLastFailure;
    long mErrNumber = 0;
    int mErrLine = 0;
    QString mErrDescription;
    QString mErrProcedure;
    QString mErrTitle;
    QString mDestination;
    QString mCurrentOperation;
    QStringList mStack;
    int mStackPointer = 0;
    std::unique_ptr<QFile> mTraceFile;
};
