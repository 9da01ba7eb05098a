/*
 * Writes the demo parish's files and draws the pictures stored among them. writeFile and
 * savePicture first make the missing folders, then report any failure by throwing cFailure. The
 * three drawing functions paint fixed shapes with QPainter onto fresh images. drawScore and
 * drawFeast take their varying parts from cSequence, a pseudo-random sequence seeded from a
 * string, so the same seed always draws the same picture. sermonDocument builds a small RTF text
 * in memory.
 */
#include "cDemoFiles.h"

#include "infra/cFailure.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace demoParish {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too. Every failure, whether open or write, is reported as
    // PermissionDenied.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        raiseFailure(errNo::PermissionDenied, "Cannot write " + path + ": " + file.errorString());
}

void savePicture(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The format is always PNG, whatever extension the path has.
    if (!image.save(path, "PNG"))
        raiseFailure(errNo::PermissionDenied, "Cannot write the picture " + path);
}

namespace {

// A small deterministic sequence for the drawings.
class cSequence {
public:
    explicit cSequence(const QString& seed)
    {
        // Each UTF-16 unit is folded in as state·31 + unit, starting from 17; unsigned overflow
        // wraps modulo 2^64.
        for (QChar c : seed)
            mState = mState * 31 + c.unicode();
    }
    int next(int below)
    {
        // A linear congruential step modulo 2^64. Only the high bits are used, because the low
        // bits of such a step repeat with short periods. After the shift, 31 bits remain, so the
        // result fits an int. below must be positive: 0 would divide by zero.
        mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((mState >> 33) % quint64(below));
    }

private:
    quint64 mState = 17;
};

} // namespace

QImage drawScore(const QString& seed)
{
    QImage image(1200, 420, QImage::Format_RGB32);
    // 1200 px at 10000 dots per metre is 0.12 m, i.e. 12 cm at 254 dpi.
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    cSequence notes(seed);
    for (int staff = 0; staff < 2; ++staff) {
        const int top = 60 + staff * 190;
        for (int line = 0; line < 5; ++line)
            painter.drawLine(40, top + line * 16, 1160, top + line * 16);
        // clef: a loop over the staff
        QPainterPath clef;
        clef.moveTo(70, top + 90);
        clef.cubicTo(40, top + 40, 110, top - 20, 80, top + 48);
        clef.cubicTo(60, top + 80, 100, top + 80, 95, top + 40);
        painter.drawPath(clef);
        for (int bar = 1; bar <= 4; ++bar)
            painter.drawLine(140 + bar * 255, top, 140 + bar * 255, top + 64);
        // Only the note heads are filled. The brush is reset after the notes, so the next staff's
        // clef path is drawn as a line and not filled.
        painter.setBrush(Qt::black);
        for (int note = 0; note < 16; ++note) {
            // Notes come in groups of four, shifted 7 px per group. Note 4 lands at 170+248+7 =
            // 425, just after the first bar line at 395, and note 15 at 1121.
            const int x = 170 + note * 62 + (note / 4) * 7;
            const int step = notes.next(9);
            // Steps 0 to 8 go from the bottom line (top+64) to the top line (top); odd steps sit
            // in the spaces.
            const int y = top + 64 - step * 8;
            painter.drawEllipse(QPointF(x, y), 9, 6.5);
            painter.drawLine(QPointF(x + 8, y), QPointF(x + 8, y - 48));
        }
        painter.setBrush(Qt::NoBrush);
    }
    return image;
}

namespace {

QColor liturgicalColor(int dayColor)
{
    // Values 0 to 3 each pick their own colour; any other value gets a near-black grey.
    switch (dayColor) {
    case 0:
        return QColor(250, 246, 230);
    case 1:
        return QColor(110, 60, 140);
    case 2:
        return QColor(60, 130, 70);
    case 3:
        return QColor(180, 30, 40);
    default:
        return QColor(40, 40, 40);
    }
}

} // namespace

QImage drawFeast(int candles, int dayColor, const QString& seed)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(liturgicalColor(dayColor));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    cSequence shade(seed);
    // The ground strip's red channel is 70 to 109, taken from the seed.
    painter.fillRect(QRect(0, 380, 640, 100), QColor(70 + shade.next(40), 50, 30));
    // All four candles are always drawn; only the first `candles` get a flame, so 5 or more lights
    // all four. Zero or a negative count draws the star and crib instead.
    if (candles > 0) {
        for (int i = 0; i < 4; ++i) {
            const int x = 110 + i * 130;
            painter.fillRect(QRect(x, 200, 50, 180), QColor(235, 225, 200));
            if (i < candles) {
                painter.setBrush(QColor(255, 200, 40));
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(QRect(x + 13, 150, 24, 44));
            }
        }
    } else {
        painter.setBrush(QColor(255, 215, 60));
        painter.setPen(Qt::NoPen);
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points alternating between radius 70 and 28, 36° apart and starting at the top.
            // y is subtracted because image y grows downward.
            const double angle = M_PI / 2 + i * M_PI / 5;
            const double radius = i % 2 == 0 ? 70 : 28;
            star << QPointF(320 + radius * std::cos(angle), 130 - radius * std::sin(angle));
        }
        painter.drawPolygon(star);
        painter.setBrush(QColor(150, 100, 50));
        painter.drawPolygon(QPolygonF({QPointF(220, 300), QPointF(420, 300), QPointF(390, 380), QPointF(250, 380)}));
    }
    return image;
}

QImage drawSymbol(int figure, int dayColor)
{
    QImage image(320, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Day colour 0 is replaced by 4, so the figure takes the fallback grey instead of colour 0's
    // pale fill on the white ground.
    painter.setBrush(liturgicalColor(dayColor == 0 ? 4 : dayColor));
    painter.setPen(QPen(Qt::black, 3));
    // A negative figure gives a negative remainder here and falls to the rounded rectangle.
    switch (figure % 4) {
    case 0:
        painter.drawEllipse(QRect(60, 60, 200, 200));
        break;
    case 1:
        painter.drawRect(QRect(130, 40, 60, 240));
        painter.drawRect(QRect(70, 100, 180, 60));
        break;
    case 2:
        painter.drawPolygon(QPolygonF({QPointF(160, 30), QPointF(290, 280), QPointF(30, 280)}));
        break;
    default:
        painter.drawRoundedRect(QRect(50, 90, 220, 140), 30, 30);
        break;
    }
    return image;
}

QByteArray sermonDocument(const QString& title, const QString& text)
{
    auto rtf = [](const QString& plain) {
        QByteArray out;
        for (QChar c : plain) {
            if (c == '\\' || c == '{' || c == '}')
                out += '\\' + QByteArray(1, char(c.unicode()));
            else if (c.unicode() < 128)
                out += char(c.unicode());
            else
                out += "\\u" + QByteArray::number(c.unicode()) + "?";
        }
        return out;
    };
    // \fs counts half-points: the title is bold 16 pt in its own group, and the text after it is
    // 12 pt in the one font of the table.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24{\\b\\fs32 " + rtf(title)
           + "\\par}\\par " + rtf(text) + "\\par}";
}

} // namespace demoParish
