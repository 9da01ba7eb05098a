/*
 * Checks withoutRemoteReferences against a table of HTML inputs and the exact output each must
 * give. Each input is converted from UTF-8, filtered, and compared as a std::string, and the input
 * is printed when a row fails. The removal cases cover quoted, single-quoted and unquoted
 * attributes, an entity-encoded scheme, a tab inside the scheme, protocol-relative values, srcset,
 * meta refresh, inline and embedded CSS, and SVG links. The cases that must come back unchanged
 * are local paths, data URLs, anchors, and URLs that appear only as text.
 */
#include "service/cSafeHtml.h"

#include <gtest/gtest.h>

namespace {

// Remote references go, whatever their spelling; local files, data URLs,
// anchors and the text stay.
TEST(SafeHtml, RemoteReferencesAreEmptiedLocalOnesStay)
{
    // Each row pairs an input with its exact expected output. An emptied attribute always comes
    // back double-quoted, even when the input used single quotes or none, as the second and third
    // rows show.
    struct cCase {
        const char* html;
        const char* expected;
    } cases[] = {
        {R"~(<img src="http://example.org/a.png">)~", R"~(<img src="">)~"},
        {R"~(<IMG SRC='https://example.org/a.png' alt="x">)~", R"~(<IMG SRC="" alt="x">)~"},
        {R"~(<img src=ftp://example.org/a.png>)~", R"~(<img src="">)~"},
        {R"~(<img src="//example.org/a.png">)~", R"~(<img src="">)~"},
        {R"~(<img src=" &#104;ttp://example.org/a.png">)~", R"~(<img src="">)~"},
        {R"~(<img src="ht	tp://example.org/a.png">)~", R"~(<img src="">)~"},
        {R"~(<img srcset="a.png 1x, http://example.org/b.png 2x">)~", R"~(<img srcset="">)~"},
        {R"~(<link rel=stylesheet href="http://example.org/s.css">)~", R"~(<link rel=stylesheet href="">)~"},
        {R"~(<body background="http://example.org/b.png">)~", R"~(<body background="">)~"},
        {R"~(<meta http-equiv="refresh" content="0; url=http://example.org/">)~",
         R"~(<meta http-equiv="refresh" content="">)~"},
        {R"~(<p style="background: url('http://example.org/b.png')">x</p>)~", R"~(<p style="background: url()">x</p>)~"},
        {"<style>@import \"http://example.org/i.css\"; p { background: url(//example.org/b.png) }</style>",
         "<style>@import \"\"; p { background: url() }</style>"},
        {R"~(<svg><image xlink:href="https://example.org/a.png"/></svg>)~", R"~(<svg><image xlink:href=""/></svg>)~"},
        // what stays
        {R"~(<img src="file:///srv/parish/notes.png">)~", R"~(<img src="file:///srv/parish/notes.png">)~"},
        {R"~(<img src="C:\hymns\1.png">)~", R"~(<img src="C:\hymns\1.png">)~"},
        {R"~(<img src="notes/1.png">)~", R"~(<img src="notes/1.png">)~"},
        {R"~(<img src="data:image/png;base64,iVBORw0KGgo=">)~", R"~(<img src="data:image/png;base64,iVBORw0KGgo=">)~"},
        {R"~(<a href="#verse3">3</a>)~", R"~(<a href="#verse3">3</a>)~"},
        {"<p>See http://example.org/ and src=http://example.org/</p>",
         "<p>See http://example.org/ and src=http://example.org/</p>"},
        {R"~(<p style="color: red">url(http://example.org/)</p>)~", R"~(<p style="color: red">url(http://example.org/)</p>)~"},
    };
    // Every case runs inside one test, so the streamed input is the only thing that identifies
    // which row failed.
    for (const cCase& c : cases)
        EXPECT_EQ(withoutRemoteReferences(QString::fromUtf8(c.html)).toStdString(), c.expected) << c.html;
}

} // namespace
