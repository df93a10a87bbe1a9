#include "base/XmlTextGuard.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zr4
{
namespace
{
char asciiUpper (std::uint8_t byte)
{
    return (char) (byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte);
}

bool declaresDoctype (const std::uint8_t* bytes, size_t size)
{
    // JUCE only knows the upper-case keyword, but another spelling is no more one of our files.
    static constexpr char keyword[] = "<!DOCTYPE";
    constexpr size_t length = sizeof (keyword) - 1;

    for (size_t i = 0; i + length <= size; ++i)
    {
        size_t matched = 0;
        while (matched < length && asciiUpper (bytes[i + matched]) == keyword[matched])
            ++matched;

        if (matched == length)
            return true;
    }

    return false;
}

bool bytesStartWith (const std::uint8_t* bytes, size_t size, size_t at, const char* text)
{
    const auto length = std::strlen (text);
    return at + length <= size && std::memcmp (bytes + at, text, length) == 0;
}

bool isXmlSpace (std::uint8_t byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

size_t skipBlanks (const std::uint8_t* bytes, size_t size, size_t i)
{
    while (i < size && isXmlSpace (bytes[i]))
        ++i;

    return i;
}

bool isHexDigit (std::uint8_t byte)
{
    return (byte >= '0' && byte <= '9') || (asciiUpper (byte) >= 'A' && asciiUpper (byte) <= 'F');
}

// An entity JUCE does not know is handed back as its own name, and a name that starts with '<' is parsed
// again as markup: "&<e>&#xC;" makes it read "<e>&#xC" on its own, and step past the end of that text in
// the unclosed character reference. So every '&' must start one of XML's five entities or a character
// reference closed right after its digits.
bool holdsForeignReference (const std::uint8_t* bytes, size_t size)
{
    static const char* const entities[] = { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" };

    for (size_t i = 0; i < size; ++i)
    {
        if (bytes[i] != '&')
            continue;

        if (std::any_of (std::begin (entities), std::end (entities),
                         [&] (auto* e) { return bytesStartWith (bytes, size, i, e); }))
            continue;

        if (! bytesStartWith (bytes, size, i, "&#"))
            return true;

        size_t j = i + 2;
        const bool hex = j < size && bytes[j] == 'x';
        j += hex ? 1 : 0;

        const auto digitsStart = j;
        while (j < size && (hex ? isHexDigit (bytes[j]) : (bytes[j] >= '0' && bytes[j] <= '9')))
            ++j;

        if (j == digitsStart || j == size || bytes[j] != ';')
            return true;
    }

    return false;
}

/** Where the first markup starts, after a byte-order mark and white space; size when there is none. */
size_t firstMarkup (const std::uint8_t* bytes, size_t size)
{
    size_t i = size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf ? 3 : 0;

    i = skipBlanks (bytes, size, i);
    return i < size && bytes[i] == '<' ? i : size;
}

// JUCE's parser loops for ever on a processing instruction inside an element when text follows it
// ("<a><?x?>b</a>"): the text reader stops at its '<' without moving, and the white-space skipper then skips
// it again. Our files hold none but the XML declaration at the start.
bool holdsProcessingInstruction (const std::uint8_t* bytes, size_t size, size_t start)
{
    const bool declared = start + 5 <= size && bytes[start + 1] == '?' && asciiUpper (bytes[start + 2]) == 'X' &&
                          asciiUpper (bytes[start + 3]) == 'M' && asciiUpper (bytes[start + 4]) == 'L';

    for (size_t i = 0; i + 1 < size; ++i)
        if (bytes[i] == '<' && bytes[i + 1] == '?' && ! (declared && i == start))
            return true;

    return false;
}

// A superset of the characters JUCE takes into a tag or attribute name: every byte of a multi-byte character
// counts, whether or not JUCE would call the character a letter.
bool isXmlNameByte (std::uint8_t byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '_' || byte == '-' || byte == ':' || byte == '.' || byte >= 0x80;
}

/** Whether elements nest deeper than limit when JUCE's parser reads the bytes. It follows the parser's own
    reading: comments, CDATA sections and processing instructions hold no elements, a closing tag ends the
    element open at the time whatever its name, and an attribute value is quoted only where the parser
    expects one (after a name and '='); any other quote in a tag ends the tag, and what follows counts as
    text in which every '<' and a name opens an element. Wherever it departs from the parser, it counts more
    levels, never fewer. */
bool nestsDeeperThan (const std::uint8_t* bytes, size_t size, int limit)
{
    const auto startsWith = [&] (size_t at, const char* text) { return bytesStartWith (bytes, size, at, text); };

    const auto skipPast = [&] (size_t from, const char* end)
    {
        const auto length = std::strlen (end);
        for (auto i = from; i + length <= size; ++i)
            if (std::memcmp (bytes + i, end, length) == 0)
                return i + length;

        return size;
    };

    // The parser's white space: blanks, and comments between them.
    const auto skipSpace = [&] (size_t i)
    {
        for (;;)
        {
            i = skipBlanks (bytes, size, i);

            if (! startsWith (i, "<!--"))
                return i;

            i = skipPast (i + 4, "-->");
        }
    };

    int depth = 0;
    size_t i = 0;

    while (i < size)
    {
        if (bytes[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (i, "<!--"))
        {
            i = skipPast (i + 4, "-->");
            continue;
        }

        if (startsWith (i, "<![CDATA["))
        {
            i = skipPast (i + 9, "]]>");
            continue;
        }

        if (startsWith (i, "<?"))
        {
            i = skipPast (i + 2, "?>");
            continue;
        }

        if (startsWith (i, "</"))
        {
            depth = std::max (0, depth - 1);
            i = skipPast (i + 2, ">");
            continue;
        }

        auto j = skipSpace (i + 1);

        if (j == size || ! isXmlNameByte (bytes[j]))
        {
            i = j;
            continue;
        }

        if (++depth > limit)
            return true;

        while (j < size && isXmlNameByte (bytes[j]))
            ++j;

        for (;;)
        {
            j = skipSpace (j);

            if (startsWith (j, "/>"))
            {
                --depth;
                j += 2;
                break;
            }

            if (j < size && bytes[j] == '>')
            {
                ++j;
                break;
            }

            if (j == size || ! isXmlNameByte (bytes[j]))
                break;

            while (j < size && isXmlNameByte (bytes[j]))
                ++j;

            j = skipBlanks (bytes, size, j);

            if (j == size || bytes[j] != '=')
                break;

            j = skipBlanks (bytes, size, j + 1);

            if (j == size || (bytes[j] != '"' && bytes[j] != '\''))
                break;

            const auto* close = std::memchr (bytes + j + 1, bytes[j], size - j - 1);
            j = close != nullptr ? (size_t) (static_cast<const std::uint8_t*> (close) - bytes) + 1 : size;
        }

        i = j;
    }

    return false;
}
} // namespace

juce::Result checkXmlText (const void* data, size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);

    if (bytes == nullptr || size == 0)
        return juce::Result::fail ("The text is empty");

    if (size > maxXmlTextBytes)
        return juce::Result::fail ("The text is too large to be ours");

    // isValidString stops at a zero byte, so one would hide whatever follows it.
    if (std::memchr (bytes, 0, size) != nullptr ||
        ! juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (bytes), (int) size))
        return juce::Result::fail ("The text is not valid UTF-8");

    if (declaresDoctype (bytes, size))
        return juce::Result::fail ("The text declares a DOCTYPE");

    const auto start = firstMarkup (bytes, size);
    if (start == size)
        return juce::Result::fail ("The text is not XML");

    if (holdsProcessingInstruction (bytes, size, start))
        return juce::Result::fail ("The text holds a processing instruction");

    if (holdsForeignReference (bytes, size))
        return juce::Result::fail ("The text holds a reference that is not one of XML's own");

    if (nestsDeeperThan (bytes, size, maxXmlNesting))
        return juce::Result::fail ("The text nests elements more than " + juce::String (maxXmlNesting) +
                                   " levels deep");

    return juce::Result::ok();
}

juce::Result checkXmlText (const juce::MemoryBlock& text)
{
    return checkXmlText (text.getData(), text.getSize());
}

juce::Result checkXmlFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return juce::Result::ok();

    if (file.getSize() > (juce::int64) maxXmlTextBytes)
        return juce::Result::fail ("The text is too large to be ours");

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return juce::Result::fail ("Unable to read " + file.getFullPathName());

    return checkXmlText (bytes);
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::MemoryBlock& text, juce::String* error)
{
    if (const auto check = checkXmlText (text); check.failed())
    {
        if (error != nullptr)
            *error = check.getErrorMessage();

        return {};
    }

    // The bytes are known to be valid UTF-8; a byte-order mark is dropped here, as JUCE does for files.
    juce::XmlDocument document (juce::String::createStringFromData (text.getData(), (int) text.getSize()));
    auto root = document.getDocumentElement();

    // JUCE hands back what it read before some errors (an unmatched tag): a text it found fault with is
    // not read at all.
    if (root != nullptr && document.getLastParseError().isEmpty())
        return root;

    if (error != nullptr)
        *error = document.getLastParseError();

    return {};
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, juce::String* error)
{
    const auto fail = [error] (const juce::String& reason)
    {
        if (error != nullptr)
            *error = reason;

        return std::unique_ptr<juce::XmlElement>();
    };

    if (! file.existsAsFile())
        return fail ("No such file: " + file.getFullPathName());

    if (file.getSize() > (juce::int64) maxXmlTextBytes)
        return fail ("The text is too large to be ours");

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return fail ("Unable to read " + file.getFullPathName());

    return parseXmlText (bytes, error);
}
} // namespace zr4
