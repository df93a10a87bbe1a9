#include "base/XmlTextGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr4
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf (const char* text)
{
    return Bytes (text, text + std::strlen (text));
}

Bytes operator+ (Bytes bytes, const Bytes& more)
{
    bytes.insert (bytes.end(), more.begin(), more.end());
    return bytes;
}

/** open n times, then close n times: n levels when each open is an element. */
Bytes nested (const char* open, const char* close, int n, const char* root = "")
{
    Bytes bytes = bytesOf (root);
    for (const auto* part : { open, close })
        for (int i = 0; i < n; ++i)
            bytes.insert (bytes.end(), part, part + std::strlen (part));
    return bytes;
}

juce::MemoryBlock blockOf (const Bytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

struct Case
{
    const char* what;
    Bytes text;
    bool accepted;
};

const Case cases[] = {
    { "a plain element", bytesOf ("<a/>"), true },
    { "a byte-order mark, white space and a declaration",
      Bytes{ 0xef, 0xbb, 0xbf } + bytesOf ("\n <?xml version=\"1.0\"?><a/>"), true },
    { "multi-byte characters", bytesOf ("<a b=\"\xc3\xbc\">\xe2\x82\xac</a>"), true },
    // JUCE 7.0.5's parser reads past the end of this one.
    { "a text ending inside a multi-byte sequence", Bytes{ '<', 'L', 0xfc }, false },
    { "a three-byte sequence cut short", bytesOf ("<a>") + Bytes{ 0xe2, 0x82 }, false },
    { "a lead byte without its continuation", bytesOf ("<a>") + Bytes{ 0xc3, 'x' } + bytesOf ("</a>"), false },
    { "a zero byte hiding what follows", bytesOf ("<a/>") + Bytes{ 0x00, 0xfc }, false },
    // JUCE expands this entity without a depth limit.
    { "a self-referencing entity", bytesOf ("<!DOCTYPE a [<!ENTITY a \"x&a;\">]><a>&a;</a>"), false },
    { "a DOCTYPE in another spelling", bytesOf ("<?xml version=\"1.0\"?><!doctype a><a/>"), false },
    // JUCE loops for ever on this one.
    { "a processing instruction that text follows", bytesOf ("<?xml version=\"1.0\"?><a><?x?>b</a>"), false },
    { "a second declaration", bytesOf ("<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>"), false },
    { "XML's own references", bytesOf ("<a b=\"&#10;&#x2f;&quot;\">&#xE9;&amp;&lt;&gt;&apos;</a>"), true },
    // JUCE parses the name of an entity it does not know again as markup, and reads past the end of it.
    { "an entity whose name is markup", bytesOf ("<I>&<e>&#xC;"), false },
    { "an entity of no DTD", bytesOf ("<a>&nbsp;</a>"), false },
    // JUCE steps past the end of this one.
    { "a hexadecimal reference running into the end", bytesOf ("<a>&&#xce"), false },
    { "a reference without its semicolon", bytesOf ("<a>&#65</a>"), false },
    { "an empty text", {}, false },
    // juce::PropertiesFile would read this as its binary format and trust the count after the mark.
    { "no markup at the start", bytesOf ("PROP\x7f\x7f\x7f\x7f"), false },
    // JUCE's parser descends once per level; 30,000 levels overflow the stack of a thread.
    { "nesting as deep as allowed", nested ("<a>", "</a>", maxXmlNesting), true },
    { "one level more", nested ("<a>", "</a>", maxXmlNesting + 1), false },
    { "30,000 levels", nested ("<a>", "</a>", 30000), false },
    { "30,000 levels without closing tags", nested ("<a>", "", 30000), false },
    { "levels that an attribute's \"/>\" would hide", nested ("<a b=\"/>\">", "</a>", 30000), false },
    { "the same in single quotes", nested ("<a b='/>'>", "</a>", 30000), false },
    { "a stray quote that is no attribute value", nested ("<a \"><a>", "</a></a>", 20000, "<r>"), false },
    { "an unquoted value that ends its element", nested ("<a b=c\"><a>", "</a>", 20000, "<r>"), false },
    { "comments between '<' and the name", nested ("<<!---->a>", "</a>", 30000), false },
    { "many elements side by side", nested ("<a/><b x=\"1\"/>", "", 20000, "<r>") + bytesOf ("</r>"), true },
    { "markup inside a quoted value", nested ("<a>", "", 20000, "<r v=\"") + bytesOf ("\"/>"), true },
    { "markup inside comments and CDATA", nested ("<!--<a>-->", "<![CDATA[<a>]]>", 20000, "<r>") + bytesOf ("</r>"),
      true },
};

TEST (XmlTextGuard, RefusesWhatJucesParserCannotBeTrustedWith)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (checkXmlText (c.text.data(), c.text.size()).wasOk(), c.accepted);

        juce::String error;
        const auto root = parseXmlText (blockOf (c.text), &error);
        EXPECT_EQ (root != nullptr, c.accepted);
        EXPECT_EQ (error.isEmpty(), c.accepted);
    }
}

TEST (XmlTextGuard, FilesPassTheSameGuard)
{
    juce::TemporaryFile temporary (".xml");
    const auto file = temporary.getFile();

    EXPECT_TRUE (checkXmlFile (file).wasOk()) << "no file, nothing to read";
    EXPECT_EQ (parseXmlFile (file), nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // replaceWithData deletes the file for no bytes; an empty file is made here instead.
        ASSERT_TRUE (c.text.empty() ? file.deleteFile() && file.create().wasOk()
                                    : file.replaceWithData (c.text.data(), c.text.size()));
        EXPECT_EQ (checkXmlFile (file).wasOk(), c.accepted);
        EXPECT_EQ (parseXmlFile (file) != nullptr, c.accepted);
    }
}

TEST (XmlTextGuard, AcceptedTextThatDoesNotParseGivesTheParsersReason)
{
    juce::String error;
    EXPECT_EQ (parseXmlText (blockOf (bytesOf ("<a><b></a>")), &error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());
}
} // namespace
} // namespace zr4
