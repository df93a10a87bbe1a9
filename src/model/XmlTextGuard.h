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

    JUCE 7.0.5's juce::XmlDocument reads past the end of its buffer when a text ends inside a multi-byte
    sequence (three bytes, "<L" and 0xFC, are enough), expands entities declared in a DOCTYPE without a
    depth limit, so one self-referencing entity crashes it, loops for ever on a processing instruction
    inside an element that text follows ("<a><?x?>b</a>"), steps past the end of a text that ends inside a
    hexadecimal character reference ("&#xce"), and parses an unknown entity's name again as markup ("&<e>;").
    None can be mended from outside, so a text is refused before parsing when it
    - is empty or larger than maxXmlTextBytes,
    - holds a zero byte or is not valid UTF-8 (juce::CharPointer_UTF8::isValidString),
    - declares a DOCTYPE (none of our files needs one),
    - does not begin, after a UTF-8 byte-order mark and white space, with '<' (juce::PropertiesFile first
      tries any existing file as its binary format, which trusts a count it reads from the file), or
    - holds "<?" anywhere but in the XML declaration at its start (none of our files holds another
      processing instruction), or
    - holds an '&' that starts neither one of XML's five entities (&amp; &lt; &gt; &quot; &apos;) nor a
      character reference ("&#" or "&#x") closed with ';' right after its digits, or
    - nests elements deeper than maxXmlNesting: JUCE's parser (and XmlElement's destructor) descends once per
      level, so some tens of thousands of nested elements overflow the stack. The levels are counted over
      the bytes as JUCE's parser would read them, before it does, so that no quoting or comment can hide
      one; where the count and JUCE could differ, the count errs towards more levels.

    Failure: a failed juce::Result whose message says what was refused; nothing is thrown or asserted.
    Thread: any; no state.
*/
constexpr size_t maxXmlTextBytes = 64 * 1024 * 1024;

/** None of our files nests deeper than ten levels. */
constexpr int maxXmlNesting = 256;

/** Whether the bytes may be handed to JUCE's XML parser. */
juce::Result checkXmlText (const void* data, size_t size);
juce::Result checkXmlText (const juce::MemoryBlock& text);

/** The file's bytes pass checkXmlText; a path that names no file passes, since nothing will be read. For
    readers that hand the file to JUCE themselves (juce::PropertiesFile). */
juce::Result checkXmlFile (const juce::File& file);

/** Checks the text, then parses it; null when it is refused or the parser reports any error (JUCE hands back
    what it read before some errors), with the reason in error when one is given. */
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::MemoryBlock& text, juce::String* error = nullptr);

/** Reads the whole file (refused above maxXmlTextBytes) and parses it as parseXmlText does. */
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, juce::String* error = nullptr);
} // namespace zr4
