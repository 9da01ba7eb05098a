/*
 * Cleans HTML with regular expressions rather than a parser. withoutRemoteReferences finds style
 * blocks and tags; safeTag rewrites attribute values and safeCss rewrites url() and @import. Each
 * of them asks isRemote, which first decodes character references and strips blanks, so encoded or
 * padded URLs are still recognised. Text between the matched tags is copied unchanged.
 * withoutControlCharacters is a separate filter for plain text.
 */
#include "service/cSafeHtml.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

// The text with every match of the expression replaced by what `replace` makes of it.
QString replacedMatches(const QString& text, const QRegularExpression& expression,
                        const std::function<QString(const QRegularExpressionMatch&)>& replace)
{
    // The text between matches is copied verbatim. at marks the end of the previous match, and the
    // tail after the last match is appended at the end.
    QString out;
    qsizetype at = 0;
    for (auto it = expression.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        out += replace(m);
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out;
}

// Numeric character references and the named ones a URL can hide behind.
QString decoded(QString value)
{
    // Matches decimal and x-prefixed hex references, with or without the closing semicolon.
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-f]+|[0-9]+);?"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out = replacedMatches(value, numeric, [](const QRegularExpressionMatch& m) {
        const QString digits = m.captured(1);
        bool ok = false;
        const uint code = digits.startsWith('x', Qt::CaseInsensitive) ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok);
        // A zero, unparsable or out-of-range code point (0x110000 or more) decodes to nothing
        // rather than to a character.
        return ok && code > 0 && code < 0x110000 ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1)
                                                 : QString();
    });
    // Only these three named references are decoded; any other named reference stays as written.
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
    // Network paths without a scheme count as remote, including every slash and backslash mix that
    // starts them.
    if (url.startsWith(QLatin1String("//")) || url.startsWith(QLatin1String("\\\\"))
        || url.startsWith(QLatin1String("/\\")) || url.startsWith(QLatin1String("\\/")))
        return true;
    static const QRegularExpression scheme(QStringLiteral("^([a-z][a-z0-9+.-]*):"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = scheme.match(url);
    // Without a scheme the reference is a relative path, which stays local.
    if (!m.hasMatch())
        return false;
    const QString name = m.captured(1).toLower();
    // A single letter is a drive ("C:\hymns\1.png"), a local file.
    return name.size() > 1 && name != QLatin1String("file") && name != QLatin1String("data");
}

// CSS: url(...) and @import "..." that leave the machine become empty.
QString safeCss(const QString& css)
{
    // An opening quote must be matched by the same closing quote. The lazy .*? stops at the first
    // such close, so url('a') and url(a) both give "a".
    static const QRegularExpression url(QStringLiteral("url\\s*\\(\\s*(['\"]?)(.*?)\\1\\s*\\)"),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression import(QStringLiteral("@import\\s*(['\"])(.*?)\\1"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    // A remote URL becomes url() so the rest of the declaration is kept; a local one is copied
    // back exactly.
    const QString urls = replacedMatches(css, url, [](const QRegularExpressionMatch& m) {
        return isRemote(m.captured(2)) ? QStringLiteral("url()") : m.captured(0);
    });
    // Only the quoted @import form is matched here. @import url(...) was already handled by the
    // url pass.
    return replacedMatches(urls, import, [](const QRegularExpressionMatch& m) {
        return isRemote(m.captured(2)) ? QStringLiteral("@import \"\"") : m.captured(0);
    });
}

bool loadsSomething(const QString& attribute)
{
    static const QSet<QString> names{"src",      "href",     "srcset",     "background", "data",    "poster",
                                     "action",   "formaction", "cite",     "longdesc",   "lowsrc",  "dynsrc",
                                     "codebase", "usemap",   "archive",    "profile",    "manifest", "xlink:href",
                                     "content"};
    // Names are compared lowercased, so SRC and src are treated alike.
    return names.contains(attribute.toLower());
}

bool valueIsRemote(const QString& attribute, const QString& value)
{
    if (attribute.compare(QLatin1String("content"), Qt::CaseInsensitive) == 0) {
        // only a refresh's "0; url=..." is a reference
        static const QRegularExpression refresh(QStringLiteral("url\\s*=\\s*['\"]?([^'\"]*)"),
                                                QRegularExpression::CaseInsensitiveOption);
        // A content value without url=, such as "text/html", is not a reference and is never
        // emptied.
        const QRegularExpressionMatch m = refresh.match(decoded(value));
        return m.hasMatch() && isRemote(m.captured(1));
    }
    if (attribute.compare(QLatin1String("srcset"), Qt::CaseInsensitive) == 0) {
        // Each comma-separated srcset candidate starts with its URL. One remote candidate empties
        // the whole attribute.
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
    // An attribute must follow whitespace or a slash and have an = sign. Its value is
    // double-quoted, single-quoted, or bare up to whitespace or >. Attributes without a value
    // never match and are left alone.
    static const QRegularExpression attribute(
        QStringLiteral("([\\s/])([^\\s=/>\"']+)(\\s*=\\s*)(\"[^\"]*\"|'[^']*'|[^\\s>]+)"));
    return replacedMatches(tag, attribute, [](const QRegularExpressionMatch& m) {
        const QString name = m.captured(2);
        QString value = m.captured(4);
        const bool quoted = value.startsWith('"') || value.startsWith('\'');
        // The quotes are removed only for the check; the kept value retains them.
        const QString inner = quoted ? value.mid(1, value.size() - 2) : value;
        // A remote value becomes "" while the name and = stay. A style value is decoded before the
        // CSS filter, so encoded url( text is caught.
        if (loadsSomething(name) && valueIsRemote(name, inner))
            value = QStringLiteral("\"\"");
        else if (name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
            value = safeCss(decoded(value));
        // The original separator and spacing around = are rebuilt unchanged.
        return m.captured(1) + name + m.captured(3) + value;
    });
}

} // namespace

QString withoutRemoteReferences(const QString& html)
{
    // Style blocks are tried first so their body is filtered as CSS. Other tags must start with a
    // letter, !, / or ?, so a lone < in text is not taken for a tag.
    static const QRegularExpression part(QStringLiteral("(<style\\b[^>]*>)(.*?)(</style\\s*>)|<[a-z!/?][^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    return replacedMatches(html, part, [](const QRegularExpressionMatch& m) {
        // For a style block, the opening tag goes through safeTag, the body through safeCss, and
        // the closing tag is kept as it is.
        return m.capturedLength(1) > 0 ? safeTag(m.captured(1)) + safeCss(m.captured(2)) + m.captured(3)
                                       : safeTag(m.captured(0));
    });
}

QString withoutControlCharacters(const QString& text)
{
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f\\x7f]"));
    QString out = text;
    out.remove(control);
    return out;
}
