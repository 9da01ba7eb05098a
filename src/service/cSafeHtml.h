#pragma once

#include <QString>

// Content from the host's databases, made safe to hand to the office.

// HTML from the host's databases is shown to the office, which fetches what
// the HTML refers to. References that would leave the machine (a URL scheme
// other than file: and data:, or "//host") are emptied: in the attributes
// that load something (src, href, srcset, background, ...), in a meta
// refresh, and in CSS url() and @import inside style blocks and style
// attributes. Local files and data URLs stay; the text is not touched.
QString withoutRemoteReferences(const QString& html);

// The text without control characters other than tab, line feed and
// carriage return (a form feed or vertical tab would become a break).
QString withoutControlCharacters(const QString& text);
