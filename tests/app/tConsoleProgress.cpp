/*
 * Checks cConsoleProgress by writing into a memory stream and reading the text back. On a
 * terminal, every draw must rewrite a single line in place with a carriage return and an
 * erase-to-end-of-line escape. Elsewhere, each change must come out as a plain line of its own.
 */
#include "cConsoleProgress.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// What a run of the progress writes, read back from a memory stream.
template <class Run>
QString written(bool terminal, Run run)
{
    char* buffer = nullptr;
    size_t size = 0;
    // open_memstream grows buffer as the progress writes, and buffer and size are final only after
    // fclose, so the stream is closed before the text is read.
    std::FILE* out = open_memstream(&buffer, &size);
    {
        // The inner scope destroys the progress before fclose, so anything it writes when it goes
        // out of scope still reaches the stream.
        cConsoleProgress progress("Generating", out, terminal);
        run(progress);
    }
    std::fclose(out);
    // size counts the bytes written, without the terminating NUL that open_memstream keeps after
    // them.
    const QString text = QString::fromUtf8(buffer, qsizetype(size));
    std::free(buffer);
    return text;
}

// Drives two stages: the first with all 41 values of 0..40 and then a reset to 0, the second with
// range 0..1 held at 0.
void stages(cConsoleProgress& progress)
{
    progress.setStatus("Reading the service");
    progress.setRange(0, 40);
    for (int value = 0; value <= 40; ++value)
        progress.setValue(value);
    progress.setValue(0); // the bar cleared at the end of the stage
    progress.setStatus("Saving");
    progress.setRange(0, 1);
    progress.setValue(0);
}

} // namespace

TEST(ConsoleProgress, OnATerminalOneLineUpdatedInPlace)
{
    const QString text = written(true, stages);
    EXPECT_EQ(text.count('\n'), 1) << "only the end closes the line";
    EXPECT_TRUE(text.endsWith('\n'));
    // Dropping the closing newline and splitting on '\r' leaves one element per draw, each
    // starting with the ESC[K erase.
    const QStringList draws = text.chopped(1).split('\r', Qt::SkipEmptyParts);
    EXPECT_TRUE(draws.contains("\033[KReading the service 100%"));
    EXPECT_TRUE(draws.contains("\033[KReading the service 50%"));
    EXPECT_EQ(draws.count("\033[KReading the service 0%"), 1) << "a cleared bar is not drawn as 0% again";
    EXPECT_EQ(draws.last(), "\033[KSaving 0%") << "the stage's own status text";
    EXPECT_FALSE(text.contains("Generating")) << "a stage with a status shows its status";

    const QString traced = written(true, [](cConsoleProgress& progress) {
        progress.setStatus("Merging");
        progress.printLine("After .mdoMerge");
        progress.finish();
        progress.printLine("alone");
    });
    // printLine first erases the progress line, then writes its own text and newline, then redraws
    // the status below it; after finish(), it writes a bare line with no '\r'.
    EXPECT_EQ(traced, "\r\033[KMerging\r\033[KAfter .mdoMerge\n\r\033[KMerging\nalone\n")
        << "a line of its own goes above the progress line";
}

TEST(ConsoleProgress, ElsewherePlainLines)
{
    // Off a terminal, the percentage lines use the "Generating" title, and 41 values give only
    // eleven lines: 0% at index 1 through 100% at index 11. Index 12 holds "Saving", index 13
    // holds its 0%, and the final newline leaves an empty 15th element.
    const QStringList lines = written(false, stages).split('\n');
    EXPECT_EQ(lines.value(0), "Reading the service");
    EXPECT_EQ(lines.value(1), "Generating: 0%");
    EXPECT_EQ(lines.value(11), "Generating: 100%");
    EXPECT_EQ(lines.value(12), "Saving");
    EXPECT_EQ(lines.value(13), "Generating: 0%");
    EXPECT_EQ(lines.size(), 15);
    EXPECT_FALSE(lines.join('\n').contains('\r'));
}
