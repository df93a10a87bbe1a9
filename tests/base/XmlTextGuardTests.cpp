/*
 * Holds the XML guard to a table of texts, each marked as one the guard must take or refuse, and
 * checks that the byte check, the parse from memory and the parse from a file all agree on every
 * entry. Refused texts must also leave an error that names the reason and the line. Texts the
 * guard takes, including files JUCE's PropertiesFile writes and the resource and archive files,
 * must parse to the same tree as juce::parseXML gives. The small byte helpers build each text, and
 * nested builds the deep ones from a repeated open and close.
 */
#include "base/XmlTextGuard.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zr4
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

// Stops at the first zero byte, so any text that must hold a zero byte is built from a Bytes list
// instead, as the zero-byte case in the table is.
Bytes bytesOf (const char* text)
{
    return Bytes (text, text + std::strlen (text));
}

// Copies the block's bytes one for one, so a file read into a block compares byte for byte with a
// text built here.
Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

// Takes its left side by value, so a chain such as a + b + c appends each part in turn to a fresh
// copy and leaves every named operand as it was.
Bytes operator+ (Bytes bytes, const Bytes& more)
{
    bytes.insert (bytes.end(), more.begin(), more.end());
    return bytes;
}

// Gives n copies of part back to back; n of zero gives no bytes.
Bytes repeated (const char* part, int n)
{
    Bytes bytes;
    for (int i = 0; i < n; ++i)
        bytes.insert (bytes.end(), part, part + std::strlen (part));
    return bytes;
}

/** open n times, then close n times: n levels when each open is an element. */
Bytes nested (const char* open, const char* close, int n, const char* root = "")
{
    // The root is written once and never closed here: nested ("<a>", "</a>", 2, "<r>") gives
    // "<r><a><a></a></a>", so an accepted case with a root appends its own "</r>".
    return bytesOf (root) + repeated (open, n) + repeated (close, n);
}

// parseXmlText takes a memory block, so each table text is wrapped in one before it is parsed.
juce::MemoryBlock blockOf (const Bytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

// One table entry: accepted says whether the check, the parse and an empty error must all succeed
// together.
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
    { "a declaration after a comment", bytesOf ("<!-- c --><?xml version=\"1.0\"?><a/>"), false },
    { "a declaration after the root", bytesOf ("<a/><?XML version=\"1.0\"?>"), false },
    { "a processing instruction without a target",
      bytesOf ("<?"
               "?><a/>"),
      false },
    { "a processing instruction whose target runs into its text", bytesOf ("<?x\"y\"?><a/>"), false },
    { "an unclosed processing instruction before the root", bytesOf ("<?x <a/>"), false },
    { "a processing instruction inside the root before an element", bytesOf ("<a><?x?><b/></a>"), false },
    { "an unclosed declaration", bytesOf ("<?xml version=\"1.0\"<a/>"), false },
    { "XML's own references", bytesOf ("<a b=\"&#10;&#x2f;&quot;\">&#xE9;&amp;&lt;&gt;&apos;</a>"), true },
    // JUCE parses the name of an entity it does not know again as markup, and reads past the end of it.
    { "an entity whose name is markup", bytesOf ("<I>&<e>&#xC;"), false },
    { "an entity of no DTD", bytesOf ("<a>&nbsp;</a>"), false },
    // JUCE steps past the end of this one.
    { "a hexadecimal reference running into the end", bytesOf ("<a>&&#xce"), false },
    { "a reference without its semicolon", bytesOf ("<a>&#65</a>"), false },
    { "a reference to character zero", bytesOf ("<a>&#0;</a>"), false },
    { "a reference to a surrogate", bytesOf ("<a b=\"&#xD800;\"/>"), false },
    { "a reference of more digits than JUCE counts", bytesOf ("<a>&#x000000041;</a>"), false },
    { "an empty text", {}, false },
    { "a text one byte larger than allowed", bytesOf ("<a>") + Bytes (maxXmlTextBytes - 6, 'x') + bytesOf ("</a>"),
      false },
    // JUCE's parser copies the value read so far for each reference: its time grows with the square of the value.
    { "a value one byte longer than allowed",
      bytesOf ("<a v=\"") + repeated ("&lt;", maxXmlValueBytes / 4) + bytesOf ("x\"/>"), false },
    { "the same in single quotes", bytesOf ("<a v='") + repeated ("&lt;", maxXmlValueBytes / 4) + bytesOf ("x'/>"),
      false },
    // juce::PropertiesFile would read this as its binary format and trust the count after the mark.
    { "no markup at the start", bytesOf ("PROP\x7f\x7f\x7f\x7f"), false },
    // JUCE's parser descends once per level; 30,000 levels overflow the stack of a thread.
    { "nesting as deep as allowed", nested ("<a>", "</a>", maxXmlNesting), true },
    { "one level more", nested ("<a>", "</a>", maxXmlNesting + 1), false },
    { "an empty element as deep as allowed",
      repeated ("<a>", maxXmlNesting - 1) + bytesOf ("<b/>") + repeated ("</a>", maxXmlNesting - 1), true },
    { "an empty element one level more",
      repeated ("<a>", maxXmlNesting) + bytesOf ("<b/>") + repeated ("</a>", maxXmlNesting), false },
    { "30,000 levels", nested ("<a>", "</a>", 30000), false },
    { "30,000 levels without closing tags", nested ("<a>", "", 30000), false },
    { "levels that an attribute's \"/>\" would hide", nested ("<a b=\"/>\">", "</a>", 30000), false },
    { "the same in single quotes", nested ("<a b='/>'>", "</a>", 30000), false },
    { "a stray quote that is no attribute value", nested ("<a \"><a>", "</a></a>", 20000, "<r>"), false },
    { "an unquoted value that ends its element", nested ("<a b=c\"><a>", "</a>", 20000, "<r>"), false },
    { "comments between '<' and the name", nested ("<<!---->a>", "</a>", 30000), false },
    // Found by fuzzing: JUCE ends the name before the euro sign, finds no '=', and reads on from the quoted
    // value as markup, 24,503 levels deep, until the stack overflows. The "<!--" in the later value swallows the
    // rest, so no closing tag stops it early.
    { "a name character JUCE does not take, then a value of markup",
      bytesOf ("<rss><x y\xe2\x82\xac=\"") + repeated ("<a>", 24503) + bytesOf ("\" z=\"<!--\"/></rss>"), false },
    { "an attribute without '=' before a quoted value of markup",
      bytesOf ("<rss><x y \"") + repeated ("<a>", 24503) + bytesOf ("\" z=\"<!--\"/></rss>"), false },
    { "the same with the values in single quotes",
      bytesOf ("<rss><x y\xe2\x82\xac='") + repeated ("<a>", 24503) + bytesOf ("' z='<!--'/></rss>"), false },
    { "an attribute without '=' before a single-quoted value of markup",
      bytesOf ("<rss><x y '") + repeated ("<a>", 24503) + bytesOf ("' z='<!--'/></rss>"), false },
    { "a value whose closing quote is the other one", bytesOf ("<a b=\"1'/>"), false },
    { "nesting hidden in a single-quoted value", bytesOf ("<r><x v='") + repeated ("<a>", 30000) + bytesOf ("'/></r>"),
      false },
    { "markup inside a double-quoted value", bytesOf ("<r v=\"") + repeated ("<a>", 20000) + bytesOf ("\"/>"), false },
    { "a comment inside a tag", bytesOf ("<a <!-- x --> b=\"1\"/>"), false },
    { "attributes without a blank between them", bytesOf ("<a b=\"1\"c=\"2\"/>"), false },
    { "an unclosed comment", bytesOf ("<a><!-- <b></b></a>"), false },
    // JUCE looks for the end of a comment after its "<!--".
    { "a comment whose \"-->\" is its own opening", bytesOf ("<a><!--></a>"), false },
    { "a comment after the root closed by nothing but its opening", bytesOf ("<a/><!--->"), false },
    { "an unclosed CDATA section", bytesOf ("<a><![CDATA[<b></b></a>"), false },
    { "an unclosed processing instruction", bytesOf ("<a><?x </a>"), false },
    { "a mismatched end tag", bytesOf ("<a><b></a></b>"), false },
    { "an end tag that is a prefix of its element's name", bytesOf ("<ab></a>"), false },
    { "text before the root", bytesOf ("x<a/>"), false },
    { "text after the root", bytesOf ("<a/>x"), false },
    { "a second root", bytesOf ("<a/><b/>"), false },
    { "a CDATA section outside the root", bytesOf ("<a/><![CDATA[x]]>"), false },
    { "a name beyond ASCII", bytesOf ("<a\xc3\xa9/>"), false },
    { "a name starting with a digit", bytesOf ("<a><1b/></a>"), false },
    { "an attribute name starting with a dot", bytesOf ("<a .b=\"1\"/>"), false },
    { "many elements side by side", nested ("<a/><b x=\"1\"/>", "", 20000, "<r>") + bytesOf ("</r>"), true },
    { "markup inside comments and CDATA", nested ("<!--<a>-->", "<![CDATA[<a>]]>", 20000, "<r>") + bytesOf ("</r>"),
      true },
};

// Each case runs through the byte check and the parse, and both must come to the answer the table
// gives.
TEST (XmlTextGuard, RefusesWhatJucesParserCannotBeTrustedWith)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The check takes a pointer and a size rather than a string, so bytes after a zero byte
        // are still seen.
        EXPECT_EQ (checkXmlText (c.text.data(), c.text.size()).wasOk(), c.accepted);

        juce::String error;
        // The error string is passed in so the parse can say why it refused; the next two lines
        // require a tree and an empty error to go together.
        const auto root = parseXmlText (blockOf (c.text), &error);
        EXPECT_EQ (root != nullptr, c.accepted);
        EXPECT_EQ (error.isEmpty(), c.accepted);
    }
}

// Runs the same table through the file-reading pair, after first trying the temporary file's name
// before anything has been written to it.
TEST (XmlTextGuard, FilesPassTheSameGuard)
{
    juce::TemporaryFile temporary (".xml");
    const auto file = temporary.getFile();

    // With no file the check finds nothing wrong, yet the parse still gives no tree, so the two
    // differ only in this case.
    EXPECT_TRUE (checkXmlFile (file).wasOk()) << "no file, nothing to read";
    EXPECT_EQ (parseXmlFile (file), nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // replaceWithData deletes the file for no bytes; an empty file is made here instead.
        ASSERT_TRUE (c.text.empty() ? file.deleteFile() && file.create().wasOk()
                                    : file.replaceWithData (c.text.data(), c.text.size()));
        // Each case rewrites the same file, so the file check and parse see exactly the table's
        // bytes, including the empty text.
        EXPECT_EQ (checkXmlFile (file).wasOk(), c.accepted);
        EXPECT_EQ (parseXmlFile (file) != nullptr, c.accepted);
    }
}

// A refusal must name its reason and the line where it happened, counted from one.
TEST (XmlTextGuard, ARefusalSaysWhatWasRefusedAndOnWhichLine)
{
    // One refusal: the text to parse and a fragment its error message must contain.
    struct Refusal
    {
        const char* what;
        Bytes text;
        const char* reason;
    };

    const Refusal refusals[] = {
        { "a mismatched end tag", bytesOf ("<a>\n<b>\n</a>"), "end tag that does not match its element on line 3" },
        { "nesting too deep", nested ("<a>", "</a>", maxXmlNesting + 1), "more than 256 levels deep on line 1" },
        { "an entity of no DTD", bytesOf ("<a>\r\n\r\n&nbsp;</a>"), "not one of XML's own on line 3" },
        { "a Latin-1 letter", bytesOf ("<a>\n<b c=\"B") + Bytes{ 0xfc } + bytesOf ("hne\"/></a>"),
          "not valid UTF-8 on line 2" },
        { "a processing instruction inside the root", bytesOf ("<a>\n\n\n<?x?>\n</a>"),
          "processing instruction inside an element on line 4" },
        // Something left open is said where it was opened, where its writer went wrong.
        { "a value whose closing quote is the other one", bytesOf ("<P>\n  <V n='a\"/>\n  <V n=\"b\"/>\n</P>"),
          "a '<' inside an attribute value on line 2" },
        { "an unclosed comment", bytesOf ("<a>\n<!-- x\n\n</a>"), "an unclosed comment on line 2" },
        { "a value too long", bytesOf ("<a>\n<b\nc=\"") + Bytes (maxXmlValueBytes + 1, 'x') + bytesOf ("\"/></a>"),
          "an attribute value longer than 16384 bytes on line 3" },
        { "a text too large", Bytes (maxXmlTextBytes + 1, ' '), "larger than 524288 bytes" },
        { "an inner element left open", bytesOf ("<a>\n<b>\n\n</a>\n"),
          "end tag that does not match its element on line 4" },
        { "the root left open", bytesOf ("<a>\n<b/>\n"), "an element left open on line 1" },
        { "a tag left open", bytesOf ("<a>\n<b c=\"1\"\n\n"), "an unclosed tag on line 2" },
    };

    for (const auto& r : refusals)
    {
        SCOPED_TRACE (r.what);
        juce::String error;
        // Only the parse is asked here; the expected text need only appear somewhere in the error,
        // so the message may say more around it.
        EXPECT_EQ (parseXmlText (blockOf (r.text), &error), nullptr);
        EXPECT_TRUE (error.contains (r.reason)) << error;
    }
}

//==============================================================================
/** A file as juce::PropertiesFile writes it, with the values set by fill. */
Bytes propertiesFileOf (const std::function<void (juce::PropertiesFile&)>& fill)
{
    // The temporary file is removed when this object goes out of scope, after its bytes have been
    // read.
    juce::TemporaryFile temporary (".settings");
    juce::PropertiesFile::Options options;
    // XML storage is asked for, since the other formats JUCE offers are not the markup the guard
    // reads.
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay stops timed saving, so the file is written only by the explicit save below.
    options.millisecondsBeforeSaving = -1;

    {
        // The inner scope ends the PropertiesFile's life before its file is read back.
        juce::PropertiesFile properties (temporary.getFile(), options);
        fill (properties);
        properties.save();
    }

    juce::MemoryBlock bytes;
    temporary.getFile().loadFileAsData (bytes);
    return bytesOf (bytes);
}

/** Values of every kind the settings hold, and values JUCE's writer stores as child elements because they
    parse as XML (window states and port names that look like markup). */
void fillSettings (juce::PropertiesFile& file)
{
    // Every kind of value the settings store goes in: text, numbers, a boolean, an empty string,
    // line ends, control characters, text beyond the BMP and markup.
    file.setValue ("MIDI_IN", "ZR4 MIDI");
    file.setValue ("MIDI_OUT", juce::String::fromUTF8 ("B\xc3\xbchne \xe2\x82\xac 2 <out> & \"x\" 'y'"));
    file.setValue ("MRU_DIRECTORY", "/home/player/Documents/ZR4 Presets");
    file.setValue ("KNOB_TRACKING", 2);
    file.setValue ("BROWSER_SPLITTER_PRESET", 0.375);
    file.setValue ("SHOW_TOOLTIPS", true);
    file.setValue ("EMPTY", "");
    file.setValue ("LINES", "one\ntwo\r\nthree\tfour");
    // Characters 1 and 0x1f force JUCE's writer to escape control characters inside an attribute
    // value.
    file.setValue ("CONTROL", juce::String::charToString (1) + "x" + juce::String::charToString (0x1f));
    file.setValue ("BEYOND_THE_BMP", juce::String::fromUTF8 ("\xf0\x9f\x8e\xb8"));
    file.setValue ("MAIN_WINDOW_STATE", "fs 0 0 1024 647");
    // Values that parse as XML are the ones JUCE's writer may store as child elements rather than
    // attributes.
    file.setValue ("AS_MARKUP", "<state a=\"1\"><b c=\"&amp;\"/>text &lt; more</state>");
    file.setValue ("SINGLE_QUOTED_MARKUP", "<a b='1'/>");
    file.setValue ("MARKUP_WITH_A_COMMENT", "<a><!-- x --><b/></a>");

    // An element given as the value is stored as a child element, with its text escaped.
    juce::XmlElement state ("WINDOW");
    state.setAttribute ("bounds", "10 20 640 480");
    state.createNewChildElement ("CHILD")->addTextElement ("text with \"quotes\" & <angles>");
    file.setValue ("AS_ELEMENT", &state);
}

// Values shaped like a language file: an empty prompt, text beyond ASCII, and quotes with a line
// end.
void fillLanguage (juce::PropertiesFile& file)
{
    file.setValue ("PROMPT_YES", "Ja");
    file.setValue ("PROMPT_OK", "");
    // The literal is split so that the letters after each hex escape are not read as more hex
    // digits of it.
    file.setValue ("PROMT_BYPASS_MODE_TITLE", juce::String::fromUTF8 ("Umgehen/\xc3\x9c"
                                                                      "berbr\xc3\xbc"
                                                                      "cken"));
    file.setValue ("INFO_CONFIG_INSTRUCTIONS", "Per-Scene options from the ZR4 \"Config\" page\nare shown below.");
}

// A file that cannot be read leaves the block empty, which the readable-texts test catches and
// reports.
Bytes fileOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytesOf (bytes);
}

// A missing archive entry or a stream that does not open gives no bytes, caught the same way.
Bytes archiveMemberOf (const juce::File& archiveFile, const char* name)
{
    juce::ZipFile archive (archiveFile);
    juce::MemoryBlock bytes;

    if (const auto* entry = archive.getEntry (name))
        if (std::unique_ptr<juce::InputStream> in (archive.createStreamForEntry (*entry)); in != nullptr)
            in->readIntoMemoryBlock (bytes);

    return bytesOf (bytes);
}

/** A settings file as the program writes it, with a line added in single quotes and a note after the root, as
    a user following the README might. */
Bytes handEditedSettings()
{
    // Starts from the bytes PropertiesFile writes, then edits them as text.
    const auto written = propertiesFileOf (fillSettings);
    auto text = juce::String::createStringFromData (written.data(), (int) written.size());
    // A single-quoted VALUE line goes in before the closing tag, with a comment after the root,
    // and CRLF line ends to match the written file.
    text = text.replace ("</PROPERTIES>",
                         "  <VALUE name='EXCHANGE_ORIGIN' val='http://127.0.0.1:8080/?a=1&amp;b=\"2\"'/>\r\n"
                         "</PROPERTIES>\r\n<!-- exchange added by hand -->\r\n");
    // Reading stops at the first zero byte, which the written settings do not contain.
    return bytesOf (text.toRawUTF8());
}

// Every resource file below is read from this folder.
const juce::File resources (ZR4_RESOURCES_FOLDER);

// What the update feed stand-in serves, as JUCE's writer makes it.
const char* const standInFeed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<rss>\r\n"
    "  <VERSION major=\"1\" minor=\"8\" revision=\"0\" compatibility=\"true\" eol=\"false\"/>\r\n"
    "  <URL win=\"http://127.0.0.1:40123/downloads/ZR4-Edit-1.8.0-setup.bin\"/>\r\n"
    "  <RELEASENOTES url=\"http://127.0.0.1:40123/notes/release-1.8.0.txt\"/>\r\n"
    "  <EOLNOTES url=\"http://127.0.0.1:40123/notes/end-of-life.txt\"/>\r\n</rss>\r\n";

// One text expected to parse: a label for the trace and its bytes.
struct Readable
{
    juce::String what;
    Bytes text;
};

// Real files and hand-written texts that are odd but still valid, each one the guard must take and
// JUCE must read the same way.
std::vector<Readable> readableTexts()
{
    std::vector<Readable> texts = {
        { "the page layouts", fileOf (resources.getChildFile ("__block_layout.xml")) },
        { "the skin description's root", fileOf (resources.getChildFile ("skin/__components.xml")) },
        { "the skin description as the archive holds it",
          archiveMemberOf (juce::File (ZR4_SKIN_ARCHIVE), "__components.xml") },
        { "the page layouts as the archive holds them",
          archiveMemberOf (juce::File (ZR4_SKIN_ARCHIVE), "__block_layout.xml") },
        { "a settings file", propertiesFileOf (fillSettings) },
        { "a language file", propertiesFileOf (fillLanguage) },
        { "the stand-in's update feed", bytesOf (standInFeed) },
        { "a feed of one line",
          bytesOf ("<rss><VERSION major=\"2\"/><URL win=\"https://x.invalid/a?b=1&amp;c=2\"/></rss>") },
        { "a declaration with an encoding and standalone",
          bytesOf ("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<a/>") },
        { "a declaration in single quotes", bytesOf ("<?xml version='1.0' encoding='UTF-8'?><a/>") },
        { "a byte-order mark", Bytes{ 0xef, 0xbb, 0xbf } + bytesOf ("<a/>") },
        { "comments before, inside and after the root",
          bytesOf ("<!-- a -->\n<!---->\n<a><!-- <b> & c - d --><b/>x<!--y-->z</a>\n<!-- end -->\n") },
        // XML allows no "--" inside a comment; JUCE ends a comment at its first "-->" wherever it stands.
        { "a line of dashes in a comment after the root, as added by hand",
          bytesOf (
              "<PROPERTIES>\n  <VALUE name=\"A\" val=\"1\"/>\n</PROPERTIES>\n<!-- ---- added by hand ---- -->\n") },
        { "\"--\" in comments before and inside the root, and comments ending in \"--->\"",
          bytesOf ("<!-- a -- b ---><a><!-- <c/> -- -->x<!-- -- >y <d> -->z<!--->--><b/><!--- -->\n</a>") },
        { "a value as long as allowed, all references", bytesOf ("<a v=\"") + repeated ("&lt;", maxXmlValueBytes / 4) +
                                                            bytesOf ("\" w='") + Bytes (maxXmlValueBytes, 'x') +
                                                            bytesOf ("'/>") },
        { "a text as large as allowed", bytesOf ("<a>") + Bytes (maxXmlTextBytes - 7, 'x') + bytesOf ("</a>") },
        { "entities and character references",
          bytesOf ("<a v=\"&lt;b&gt; &amp; &quot;c&quot; &apos;&#9;&#xa;&#13;&#x1F3B8;&#1114111;\">"
                   "&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#0000065;</a>") },
        { "CDATA sections", bytesOf ("<a><![CDATA[<b>&nbsp;]]]]><![CDATA[>]]>text<![CDATA[]]></a>") },
        { "tabs and line ends of every kind", bytesOf ("<a\tb = \"1\"\r\n\tc\n=\r\"2\"\r>\r\n\t<b\t/>\r</a\t\r\n>") },
        { "'>' and single quotes inside values", bytesOf ("<a b=\"x > y\" c=\"it's\" d=\"/>\"/>") },
        { "names of digits, dots, dashes and colons", bytesOf ("<a1 xmlns:x=\"u\" x:b.c-d=\"1\"><_-.:/></a1>") },
        { "text beyond ASCII and control characters", bytesOf ("<a>\xe2\x82\xac\x01\x7f\xf0\x9f\x8e\xb8</a>") },
        { "an empty root", bytesOf ("<a></a>") },
        { "values in single quotes, each quote inside the other",
          bytesOf ("<a b='say \"hi\"' c=\"it's\" d='&apos;&amp;&#65;'><b e='1'/></a>") },
        { "a stylesheet instruction before the root",
          bytesOf ("<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"feed.xsl\"?>\n"
                   "<rss><VERSION major='2' minor='0'/></rss>") },
        { "processing instructions and comments before and after the root",
          bytesOf ("<?a?><!-- b --><?c d -- <e> ?>\n<f/>\n<?g?>\n<!-- h -->\n<?i j=\"k\"?>\n") },
        { "a settings file edited by hand", handEditedSettings() },
    };

    // Adds every .xml file directly in skin/parts, not in its subfolders, so new parts are covered
    // without touching this list.
    for (const auto& part :
         resources.getChildFile ("skin/parts").findChildFiles (juce::File::findFiles, false, "*.xml"))
        texts.push_back ({ "the skin part " + part.getFileName(), fileOf (part) });

    return texts;
}

// For each text the guarded parse must succeed and match JUCE's own unguarded parse element for
// element.
TEST (XmlTextGuard, TodaysFilesAndOddButValidTextsReadAsJuceReadsThem)
{
    for (auto text : readableTexts())
    {
        SCOPED_TRACE (text.what);
        // Empty bytes mean a resource was missing or unreadable, not that the guard turned it
        // down.
        ASSERT_FALSE (text.text.empty()) << "the file was not found or not read";

        juce::String error;
        // On failure the guard's error is printed, naming the reason and the line.
        const auto guarded = parseXmlText (blockOf (text.text), &error);
        ASSERT_NE (guarded, nullptr) << error;

        // createStringFromData decodes the bytes as JUCE does for a file, byte-order mark
        // included, before JUCE's parser sees them.
        const auto unguarded =
            juce::parseXML (juce::String::createStringFromData (text.text.data(), (int) text.text.size()));
        ASSERT_NE (unguarded, nullptr);
        // Passing false makes attribute order count too, so the guarded tree must keep attributes
        // in the order JUCE gives them.
        EXPECT_TRUE (guarded->isEquivalentTo (unguarded.get(), false));
    }
}
} // namespace
} // namespace zr4
