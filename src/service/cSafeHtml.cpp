#include "service/cSafeHtml.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Numeric character references and the named ones a URL can hide behind.
QString decoded(QString value)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-f]+|[0-9]+);?"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    for (auto it = numeric.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += value.mid(at, m.capturedStart() - at);
        const QString digits = m.captured(1);
        bool ok = false;
        const uint code = digits.startsWith('x', Qt::CaseInsensitive) ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok);
        if (ok && code > 0 && code < 0x110000)
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        at = m.capturedEnd();
    }
    out += value.mid(at);
    out.replace(QStringLiteral("&colon;"), QStringLiteral(":"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&sol;"), QStringLiteral("/"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("&bsol;"), QStringLiteral("\\"), Qt::CaseInsensitive);
    return out;
}

// True for a reference that leaves the machine.
bool isRemote(const QString& reference)
{
    QString url = decoded(reference);
    // Browsers and the office ignore blanks and control characters inside a URL.
    url.remove(QRegularExpression(QStringLiteral("[\\x00-\\x20\\x7f]")));
    if (url.startsWith(QLatin1String("//")) || url.startsWith(QLatin1String("\\\\"))
        || url.startsWith(QLatin1String("/\\")) || url.startsWith(QLatin1String("\\/")))
        return true;
    static const QRegularExpression scheme(QStringLiteral("^([a-z][a-z0-9+.-]*):"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = scheme.match(url);
    if (!m.hasMatch())
        return false;
    const QString name = m.captured(1).toLower();
    // A single letter is a drive ("C:\hymns\1.png"), a local file.
    return name.size() > 1 && name != QLatin1String("file") && name != QLatin1String("data");
}

// CSS: url(...) and @import "..." that leave the machine become empty.
QString safeCss(const QString& css)
{
    static const QRegularExpression url(QStringLiteral("url\\s*\\(\\s*(['\"]?)(.*?)\\1\\s*\\)"),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression import(QStringLiteral("@import\\s*(['\"])(.*?)\\1"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto it = url.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += css.mid(at, m.capturedStart() - at);
        out += isRemote(m.captured(2)) ? QStringLiteral("url()") : m.captured(0);
        at = m.capturedEnd();
    }
    out += css.mid(at);
    QString result;
    at = 0;
    for (auto it = import.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += out.mid(at, m.capturedStart() - at);
        result += isRemote(m.captured(2)) ? QStringLiteral("@import \"\"") : m.captured(0);
        at = m.capturedEnd();
    }
    result += out.mid(at);
    return result;
}

bool loadsSomething(const QString& attribute)
{
    static const QSet<QString> names{"src",      "href",     "srcset",     "background", "data",    "poster",
                                     "action",   "formaction", "cite",     "longdesc",   "lowsrc",  "dynsrc",
                                     "codebase", "usemap",   "archive",    "profile",    "manifest", "xlink:href",
                                     "content"};
    return names.contains(attribute.toLower());
}

bool valueIsRemote(const QString& attribute, const QString& value)
{
    if (attribute.compare(QLatin1String("content"), Qt::CaseInsensitive) == 0) {
        // only a refresh's "0; url=..." is a reference
        static const QRegularExpression refresh(QStringLiteral("url\\s*=\\s*['\"]?([^'\"]*)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = refresh.match(decoded(value));
        return m.hasMatch() && isRemote(m.captured(1));
    }
    if (attribute.compare(QLatin1String("srcset"), Qt::CaseInsensitive) == 0) {
        for (const QString& candidate : value.split(','))
            if (isRemote(candidate.trimmed().section(' ', 0, 0)))
                return true;
        return false;
    }
    return isRemote(value);
}

// One tag: its loading attributes and its style attribute.
QString safeTag(const QString& tag)
{
    static const QRegularExpression attribute(
        QStringLiteral("([\\s/])([^\\s=/>\"']+)(\\s*=\\s*)(\"[^\"]*\"|'[^']*'|[^\\s>]+)"));
    QString out;
    qsizetype at = 0;
    for (auto it = attribute.globalMatch(tag); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += tag.mid(at, m.capturedStart() - at);
        const QString name = m.captured(2);
        QString value = m.captured(4);
        const bool quoted = value.startsWith('"') || value.startsWith('\'');
        const QString inner = quoted ? value.mid(1, value.size() - 2) : value;
        if (loadsSomething(name) && valueIsRemote(name, inner))
            value = QStringLiteral("\"\"");
        else if (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            value = safeCss(decoded(value));
        out += m.captured(1) + name + m.captured(3) + value;
        at = m.capturedEnd();
    }
    out += tag.mid(at);
    return out;
}

} // namespace

QString withoutRemoteReferences(const QString& html)
{
    static const QRegularExpression part(QStringLiteral("(<style\\b[^>]*>)(.*?)(</style\\s*>)|<[a-z!/?][^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto it = part.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(at, m.capturedStart() - at);
        if (m.capturedLength(1) > 0)
            out += safeTag(m.captured(1)) + safeCss(m.captured(2)) + m.captured(3);
        else
            out += safeTag(m.captured(0));
        at = m.capturedEnd();
    }
    out += html.mid(at);
    return out;
}

QString withoutControlCharacters(const QString& text)
{
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f\\x7f]"));
    QString out = text;
    out.remove(control);
    return out;
}
