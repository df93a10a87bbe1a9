#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zr4
{
/**
    The one gate every XML text from outside the program passes before JUCE's parser sees it: the skin
    description, the page layouts, the settings and language files (which juce::PropertiesFile parses), the
    update feed. Every such reader calls one of the functions below and treats a refusal exactly as text that
    does not parse.

    JUCE 7.0.5's juce::XmlDocument reads past the end of its buffer on a text that ends inside a multi-byte
    sequence, expands DOCTYPE entities without a depth limit, loops for ever on a processing instruction
    inside an element that text follows ("<a><?x?>b</a>"), parses an unknown entity's name again as markup,
    descends once per nesting level (tens of thousands of levels overflow the stack), and after most errors
    carries on reading from wherever it stopped, so that a quoted value is read as markup. It also copies an
    attribute value read so far for each reference in it, so that a value costs the square of its length (2.5 MB
    of "&lt;" take seconds), and the time it takes over the rest grows with the text. None can be mended
    from outside, and no count made beside the parser can follow every turn of its reading. So the guard
    passes only text that it reads completely, in one shape in which JUCE's parser cannot take a turn of its
    own, counts the nesting of that shape exactly, and bounds the text and each value so that the worst text it
    passes is read, guard and parser together, in a few tens of milliseconds (bench/XmlGuardBench.cpp):
    - at most maxXmlTextBytes of valid UTF-8 without a zero byte,
    - an optional UTF-8 byte-order mark and white space, then an optional XML declaration; no DOCTYPE,
    - processing instructions ("<?", a name, then "?>" at once or after a blank, up to the first "?>") before and
      after the root element, never inside it; a target of "xml" only as the declaration, at the start,
    - comments closed, each ending at its first "-->" as JUCE's parser ends it, before, inside or after the root
      element,
    - exactly one root element, with only white space, comments and processing instructions after it,
    - names of ASCII letters, digits, '_', '-', '.' and ':' that start with a letter, '_' or ':',
    - elements closed by an end tag of the same name or written empty ("<a/>"), nested at most maxXmlNesting
      levels (an empty element counts),
    - attributes written name="value" or name='value' with a blank before each, the value holding no '<' (and
      the other quote only as a character) and at most maxXmlValueBytes long as written,
    - text and CDATA sections (closed) inside the root element,
    - in text and values, '&' only as one of XML's five entities (&amp; &lt; &gt; &quot; &apos;) or as a
      character reference ("&#" or "&#x", at most seven digits, ';') to a character (not zero, no surrogate).
    This is what JUCE's writer (and juce::PropertiesFile) writes for values of any ordinary length, what our own
    files hold, and what a person editing a settings file or publishing a feed by hand is likely to write.

    Failure: a failed juce::Result whose message says what was refused and on which line, so that whoever
    edited the file can find it; nothing is thrown or asserted.
    Thread: any; no state.
*/
/** The largest of our own texts, the skin description, is 180 KB. */
constexpr size_t maxXmlTextBytes = 512 * 1024;

/** An attribute value as written between its quotes, references included. JUCE's writer writes each character
    beyond ASCII as a reference ("&#1071;"): the longest path Linux takes, 4096 bytes, then takes at most 14,336
    bytes in any script (more only when it is mostly markup characters). */
constexpr size_t maxXmlValueBytes = 16 * 1024;

/** None of our files nests deeper than ten levels. */
constexpr int maxXmlNesting = 256;

/** Whether the bytes may be handed to JUCE's XML parser. */
juce::Result checkXmlText (const void* data, size_t size);
juce::Result checkXmlText (const juce::MemoryBlock& text);

/** The same, giving also, for a text it passes, the offset of the byte after the root element's start tag: the end
    of what JUCE's first look at a file parses (juceFirstLookBytes). */
juce::Result checkXmlText (const void* data, size_t size, size_t& rootStartTagEnd);

/** JUCE's first look at a file, which finds its outer element (juce::XmlDocument::getDocumentElement (true), which
    juce::PropertiesFile's loader makes), reads only this many bytes of it and parses them as a text of their own:
    the declaration, comments and processing instructions before the root, then the root's start tag. A character
    that the cut splits inside that part leads JUCE's parser past the end of the bytes it read, so a text the guard
    passed whole is safe there only when that part ends within them. */
constexpr size_t juceFirstLookBytes = 8192;

/** The file's bytes pass checkXmlText; a path that names no file (or a folder) passes, since nothing will be read.
    What is no regular file (a pipe, a device, a file of /proc: base/RegularFileRead.h) fails unopened, so JUCE,
    which would wait on it or read it without end, is handed only a regular file or nothing. For readers that hand
    the file to JUCE themselves (juce::PropertiesFile). */
juce::Result checkXmlFile (const juce::File& file);

/** Checks the text, then parses it; null when it is refused or the parser reports any error (JUCE hands back
    what it read before some errors), with the reason in error when one is given. */
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::MemoryBlock& text, juce::String* error = nullptr);

/** Reads the whole file (refused above maxXmlTextBytes, and when it is no regular file) and parses it as
    parseXmlText does. */
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, juce::String* error = nullptr);
} // namespace zr4
