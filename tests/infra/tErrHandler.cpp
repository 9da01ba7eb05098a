#include "support/cTestEnvironment.h"

#include "infra/CErrHandler.h"
#include "infra/cAppInfo.h"
#include "infra/cErrFrame.h"
#include "infra/modLog.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool failInner(const QString& description, bool withLine)
{
    cErrFrame frame("cB.two");
    bool result = false;
    try {
        if (withLine)
            raiseFailure(1234, description);
        throw cFailure(1234, description, std::source_location());
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool failOuter(const QString& description, bool withLine = true)
{
    cErrFrame frame("cA.one");
    bool result = true;
    try {
        result = failInner(description, withLine);
    } catch (...) {
        frame.handle();
    }
    return result;
}

class ErrHandlerTest : public cGlobalsFixture {
protected:
    void SetUp() override
    {
        cGlobalsFixture::SetUp();
        gAppTitle() = "Sorvand by Veldra";
        QFile::remove(gErrHandler().Destination());
        QFile::remove(modLog::logFilePath());
    }
};

} // namespace

TEST_F(ErrHandlerTest, ReportNamesTheInnermostProcedureAndListsTheStack)
{
    EXPECT_FALSE(failOuter("Division by zero"));
    EXPECT_EQ(gErrHandler().pCurStackPointer(), 0);
    EXPECT_EQ(gErrHandler().ErrProcedure(), "cB.two");

    const QStringList lines = readText(gErrHandler().Destination()).split("\r\n");
    EXPECT_EQ(lines.value(0), "Sorvand by Veldra Application Error Information");
    EXPECT_EQ(lines.value(1), QString(36, '='));
    EXPECT_TRUE(lines.value(2).startsWith("Current Time   : "));
    EXPECT_EQ(lines.value(3), "Error String   : Division by zero");
    EXPECT_EQ(lines.value(4), "Error Number   : 1234");
    EXPECT_NE(lines.value(5), "Error Line     : 0");
    EXPECT_EQ(lines.value(6), "Error Procedure: cB.two");
    EXPECT_EQ(lines.value(8), "Procedure Stack");
    EXPECT_EQ(lines.value(9), QString(15, '-'));
    EXPECT_EQ(lines.value(10), "01  cA.one");
    EXPECT_EQ(lines.value(11), "02    cB.two");
    EXPECT_EQ(lines.value(12), "");
    EXPECT_EQ(lines.value(14), "Additional Information");
    EXPECT_TRUE(lines.contains("App Title: Sorvand by Veldra"));

    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].icon, ePromptIcon::Critical);
    EXPECT_EQ(prompt->shown[0].title, "Sorvand by Veldra");
    EXPECT_TRUE(prompt->shown[0].text.startsWith("The following error has occurred in procedure: \ncB.two on line "));
    EXPECT_TRUE(prompt->shown[0].text.endsWith("\nError (1234) Division by zero"));
    EXPECT_EQ(prompt->beeps, 1);

    const QString log = readText(modLog::logFilePath());
    EXPECT_TRUE(log.contains(" Error: \tcB.two\tError (1234) Division by zero\r\n"));
}

TEST_F(ErrHandlerTest, UnknownLineLongDescriptionAndOnlyTheLatestError)
{
    const QString longText = QString(300, 'x');
    failOuter("first failure");
    failOuter(longText, false);

    const QString report = readText(gErrHandler().Destination());
    EXPECT_FALSE(report.contains("first failure"));
    EXPECT_TRUE(report.contains("Error Line     : 0\r\n"));
    EXPECT_TRUE(report.contains("Error String   : " + QString(255, 'x') + "\r\n"));
    EXPECT_TRUE(readText(modLog::logFilePath()).contains("Error (1234) " + QString(255, 'x') + "\r\n"));
    ASSERT_EQ(prompt->shown.size(), 2u);
    EXPECT_TRUE(prompt->shown[1].text.contains(" on line <unknown>\n"));
    EXPECT_TRUE(prompt->shown[1].text.endsWith(longText));
}

TEST_F(ErrHandlerTest, PopAtDepthZeroStaysAtZeroAndDeepStacksStayBalanced)
{
    gErrHandler().Pop();
    EXPECT_EQ(gErrHandler().pCurStackPointer(), 0);
    gErrHandler().setMaxProcStackItems(2);
    for (int i = 0; i < 5; ++i)
        gErrHandler().Push("p" + QString::number(i));
    EXPECT_EQ(gErrHandler().pCurStackPointer(), 5);
    for (int i = 0; i < 5; ++i)
        gErrHandler().Pop();
    EXPECT_EQ(gErrHandler().pCurStackPointer(), 0);
}

TEST_F(ErrHandlerTest, CancelledReportWritesShowsAndLogsNothing)
{
    bool after = false;
    gErrHandler().beforeReport = [](bool& cancel) { cancel = true; };
    gErrHandler().afterReport = [&] { after = true; };
    failOuter("quiet");
    EXPECT_FALSE(QFileInfo::exists(gErrHandler().Destination()));
    EXPECT_FALSE(QFileInfo::exists(modLog::logFilePath()));
    EXPECT_TRUE(prompt->shown.empty());
    EXPECT_FALSE(after);
}

TEST_F(ErrHandlerTest, CurrentOperationJoinsMessageAndReport)
{
    gErrHandler().setCurrentOperation("Printing the booklet");
    failOuter("Paper jam");
    EXPECT_TRUE(prompt->shown.at(0).text.endsWith("\nCurrent Operation: Printing the booklet"));
    EXPECT_TRUE(readText(gErrHandler().Destination()).contains("\r\nCurrent Operation: Printing the booklet\r\n"));
}

TEST_F(ErrHandlerTest, LogRotatesOnlyAboveSixtyThousandBytes)
{
    const QString path = modLog::logFilePath();
    const QString backup = path.left(path.size() - 3) + "bck";
    for (const qint64 size : {qint64(60000), qint64(60001)}) {
        QFile::remove(backup);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(size, 'a'));
        }
        ASSERT_TRUE(modLog::writeLog({"one", "two"}));
        const QString text = readText(path);
        if (size == 60000) {
            EXPECT_FALSE(QFileInfo::exists(backup));
            EXPECT_TRUE(text.startsWith(QString(60000, 'a')));
        } else {
            EXPECT_EQ(QFileInfo(backup).size(), 60001);
            const QStringList lines = text.split("\r\n");
            EXPECT_EQ(lines.value(0), QString(60, '*'));
            EXPECT_TRUE(lines.value(1).startsWith("*****   Brennik Data AS  -  Generated loggfile "));
            EXPECT_TRUE(lines.value(1).endsWith("    *****"));
            EXPECT_EQ(lines.value(2), QString(60, '*'));
            EXPECT_EQ(lines.value(3), "\r");
            EXPECT_TRUE(lines.value(4).startsWith("Build 1.00.0001"));
            EXPECT_TRUE(lines.value(4).endsWith(" Error: \tone\ttwo"));
        }
    }
}

TEST_F(ErrHandlerTest, TraceWritesEveryPushedName)
{
    gErrHandler().setTraceExecution(true);
    {
        cErrFrame a("cA.one");
        cErrFrame b("cB.two");
    }
    gErrHandler().setTraceExecution(false);
    const QString trace = QFileInfo(gErrHandler().Destination()).absolutePath() + "/trace.log";
    EXPECT_EQ(readText(trace), "cA.one\r\ncB.two\r\n");
}

TEST_F(ErrHandlerTest, ReportAndTraceStayOutOfTheBuildTree)
{
    // The test programs point the report folder into their temporary home.
    const QString reports = qEnvironmentVariable("SORVAND_REPORT_FOLDER");
    ASSERT_FALSE(reports.isEmpty());
    failOuter("Division by zero");
    gErrHandler().setTraceExecution(true);
    gErrHandler().setTraceExecution(false);
    for (const QString& file : {gErrHandler().Destination(), reports + "/trace.log"}) {
        EXPECT_TRUE(QFile::exists(file)) << qPrintable(file);
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(reports).absoluteFilePath()) << qPrintable(file);
        EXPECT_NE(QFileInfo(file).absolutePath(), cAppInfo::appPath()) << qPrintable(file);
    }
}
