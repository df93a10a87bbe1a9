#include "base/XmlTextGuard.h"

#include "base/RegularFileRead.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zr4
{
namespace
{
bool isXmlSpace (std::uint8_t byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// Names are ASCII: beyond it JUCE's parser asks the C library's locale which characters are letters, so only an
// ASCII name is sure to end at the same byte for JUCE as here. A name starts as XML (and JUCE's own check of a
// name) wants it, with a letter, '_' or ':'.
bool isNameStartByte (std::uint8_t byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' || byte == ':';
}

bool isNameByte (std::uint8_t byte)
{
    return isNameStartByte (byte) || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.';
}

int hexValue (std::uint8_t byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';

    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;

    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;

    return -1;
}

/** Counted only for a refusal: whoever edited the file by hand looks for the line. */
juce::String onLine (const std::uint8_t* bytes, size_t offset)
{
    return " on line " + juce::String (1 + (int) std::count (bytes, bytes + offset, (std::uint8_t) '\n'));
}

juce::String tooLarge()
{
    return "The text is larger than " + juce::String (maxXmlTextBytes) + " bytes";
}

/** Where the first byte that is not part of a whole UTF-8 sequence (or is zero) stands, for the message only:
    juce::CharPointer_UTF8::isValidString decides. */
size_t firstInvalidUtf8Byte (const std::uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const auto lead = bytes[i];
        const size_t extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : size;

        if (lead == 0 || lead >= 0xf8 || extra > size - i - 1)
            return i;

        for (size_t k = 1; k <= extra; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return i;

        i += extra + 1;
    }

    return size;
}

/** Reads the text front to back once, with no recursion: the open elements are a list no longer than the
    nesting limit. It follows the one shape it passes, so that wherever it goes on, JUCE's parser reads the same
    structure; it stops at the first byte that leaves that shape. */
class StrictXmlReader
{
public:
    StrictXmlReader (const std::uint8_t* data, size_t length, int nestingLimit)
        : bytes (data)
        , size (length)
        , limit ((size_t) nestingLimit)
    {
    }

    juce::Result read()
    {
        if (readDocument())
            return juce::Result::ok();

        return juce::Result::fail (problem);
    }

    /** The offset of the byte after the root element's start tag, once read. */
    size_t getRootStartTagEnd() const { return rootStartTagEnd; }

private:
    struct Name
    {
        size_t start, length;
    };

    const std::uint8_t* bytes;
    size_t size;
    size_t limit;
    size_t pos = 0;
    size_t rootStartTagEnd = 0;
    std::vector<Name> open;
    juce::String problem;

    bool at (const char* text) const
    {
        const auto length = std::strlen (text);
        return pos + length <= size && std::memcmp (bytes + pos, text, length) == 0;
    }

    /** For an upper-case ASCII text. */
    bool atIgnoringCase (const char* text) const
    {
        const auto length = std::strlen (text);
        if (pos + length > size)
            return false;

        for (size_t i = 0; i < length; ++i)
        {
            const auto byte = bytes[pos + i];
            if ((byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte) != (std::uint8_t) text[i])
                return false;
        }

        return true;
    }

    /** Where the next occurrence of text starts, from pos on; size when there is none. */
    size_t find (const char* text) const
    {
        const auto length = std::strlen (text);
        for (auto i = pos; i + length <= size; ++i)
            if (bytes[i] == (std::uint8_t) text[0] && std::memcmp (bytes + i, text, length) == 0)
                return i;

        return size;
    }

    bool skipBlanks()
    {
        const auto start = pos;
        while (pos < size && isXmlSpace (bytes[pos]))
            ++pos;

        return pos != start;
    }

    /** Empty when no name starts at pos. */
    Name readName()
    {
        const auto start = pos;
        if (pos < size && isNameStartByte (bytes[pos]))
            while (pos < size && isNameByte (bytes[pos]))
                ++pos;

        return { start, pos - start };
    }

    /** Said on the line of where: by default where the reading stopped; for something left open, where it was
        opened, which is the line its writer has to look at. */
    bool refuse (const juce::String& message, size_t where)
    {
        problem = message + onLine (bytes, std::min (where, size));
        return false;
    }

    bool refuse (const juce::String& message) { return refuse (message, pos); }

    bool notWellFormed (const char* what, size_t where)
    {
        return refuse ("The text is not well-formed XML: " + juce::String (what), where);
    }

    bool notWellFormed (const char* what) { return notWellFormed (what, pos); }

    bool readDocument()
    {
        if (at ("\xef\xbb\xbf"))
            pos = 3;

        skipBlanks();

        // juce::PropertiesFile first tries any existing file as its binary format, which trusts a count it reads
        // from the file: a text that does not start with markup never reaches it.
        if (! at ("<"))
            return refuse ("The text is not XML");

        // The declaration comes first or not at all.
        if (isXmlDeclarationAt (pos) && ! readProcessingInstruction())
            return false;

        bool rootRead = false;

        while (pos < size)
        {
            if (bytes[pos] == '&' && ! open.empty())
            {
                if (! readReference())
                    return false;

                continue;
            }

            if (bytes[pos] != '<')
            {
                if (open.empty() && ! isXmlSpace (bytes[pos]))
                    return notWellFormed ("text outside the root element");

                ++pos;
                continue;
            }

            if (at ("<!--"))
            {
                if (! readComment())
                    return false;
            }
            else if (at ("<?"))
            {
                // JUCE's parser loops for ever on a processing instruction inside an element that text follows
                // ("<a><?x?>b</a>"). Before and after the root it passes over each one to its first "?>", as a
                // feed's "<?xml-stylesheet …?>" wants.
                if (! open.empty())
                    return refuse ("The text holds a processing instruction inside an element");

                if (isXmlDeclarationAt (pos))
                    return notWellFormed ("an XML declaration that is not at the start");

                if (! readProcessingInstruction())
                    return false;
            }
            else if (atIgnoringCase ("<!DOCTYPE"))
            {
                // JUCE expands entities declared in a DOCTYPE without a depth limit; none of our files needs one.
                return refuse ("The text declares a DOCTYPE");
            }
            else if (! open.empty() && at ("<![CDATA["))
            {
                if (! readCData())
                    return false;
            }
            else if (! open.empty() && at ("</"))
            {
                if (! readEndTag())
                    return false;
            }
            else if ((! open.empty() || ! rootRead) && pos + 1 < size && isNameStartByte (bytes[pos + 1]))
            {
                rootRead = true;
                if (! readStartTag())
                    return false;
            }
            else
            {
                return notWellFormed (rootRead && open.empty() ? "markup after the root element" : "a stray '<'");
            }
        }

        if (! open.empty())
            return notWellFormed ("an element left open", open.back().start);

        if (! rootRead)
            return notWellFormed ("no root element");

        return true;
    }

    /** "<?xml" as a whole target, in any case: the declaration, which XML reserves. "<?xml-stylesheet" is not. */
    bool isXmlDeclarationAt (size_t offset) const
    {
        if (offset + 5 > size || bytes[offset] != '<' || bytes[offset + 1] != '?')
            return false;

        for (size_t i = 0; i < 3; ++i)
            if ((bytes[offset + 2 + i] | 0x20) != (std::uint8_t) "xml"[i])
                return false;

        return offset + 5 == size || ! isNameByte (bytes[offset + 5]);
    }

    /** "<?" and a target name, then "?>" at once or after a blank, up to the first "?>", where JUCE's parser ends
        it too. */
    bool readProcessingInstruction()
    {
        const auto opened = pos;
        pos += 2;

        if (readName().length == 0)
            return notWellFormed ("a processing instruction without a name");

        if (! at ("?>") && (pos == size || ! isXmlSpace (bytes[pos])))
            return notWellFormed ("a malformed processing instruction");

        pos = find ("?>");
        if (pos == size)
            return notWellFormed ("an unclosed processing instruction", opened);

        pos += 2;
        return true;
    }

    bool readStartTag()
    {
        const auto opened = pos;
        ++pos;
        const auto name = readName();

        // JUCE's parser (and XmlElement's destructor) descends once per level, so some tens of thousands of
        // levels overflow the stack. An empty element is a level too.
        if (open.size() >= limit)
            return refuse ("The text nests elements more than " + juce::String (limit) + " levels deep");

        const bool isRoot = open.empty();

        for (;;)
        {
            const bool blank = skipBlanks();

            if (at ("/>") || at (">"))
            {
                const bool empty = at ("/>");
                pos += empty ? 2 : 1;

                if (isRoot)
                    rootStartTagEnd = pos;

                if (! empty)
                    open.push_back (name);

                return true;
            }

            if (pos == size)
                return notWellFormed ("an unclosed tag", opened);

            if (! blank || ! isNameStartByte (bytes[pos]))
                return notWellFormed ("a malformed tag");

            readName();
            skipBlanks();

            // Where JUCE finds no '=' after a name, it reports the error and carries on reading from the next
            // byte as the element's parent: a quoted value is then read as markup.
            if (! at ("="))
                return notWellFormed ("an attribute without '='");

            ++pos;
            skipBlanks();

            if (! at ("\"") && ! at ("'"))
                return notWellFormed ("an attribute value not in quotes");

            if (! readAttributeValue())
                return false;
        }
    }

    /** From its opening quote to the same quote again: the other quote is a character of the value. */
    bool readAttributeValue()
    {
        const auto opened = pos;
        const auto quote = bytes[pos];

        for (++pos; pos < size;)
        {
            const auto byte = bytes[pos];

            if (byte == quote)
            {
                // JUCE's parser copies the value read so far for each reference in it.
                if (pos - opened - 1 > maxXmlValueBytes)
                    return refuse ("The text holds an attribute value longer than " + juce::String (maxXmlValueBytes) +
                                       " bytes",
                                   opened);

                ++pos;
                return true;
            }

            // Escaped by every writer; raw, it is markup to any reader that loses track of the quotes.
            if (byte == '<')
                return notWellFormed ("a '<' inside an attribute value", opened);

            if (byte != '&')
                ++pos;
            else if (! readReference())
                return false;
        }

        return notWellFormed ("an unclosed attribute value", opened);
    }

    bool readEndTag()
    {
        pos += 2;
        const auto name = readName();
        const auto& expected = open.back();

        if (name.length != expected.length ||
            std::memcmp (bytes + name.start, bytes + expected.start, name.length) != 0)
            return notWellFormed ("an end tag that does not match its element");

        skipBlanks();
        if (! at (">"))
            return notWellFormed ("a malformed end tag");

        ++pos;
        open.pop_back();
        return true;
    }

    /** From "<!--" to the first "-->" after it, where JUCE's parser ends it wherever it stands: so "<!-->" and
        "<!--->" open a comment without closing it, and a "--" inside is a character of the comment, as people
        write it ("<!-- ---- added by hand ---- -->") though XML does not allow it. */
    bool readComment()
    {
        const auto opened = pos;
        pos += 4;
        pos = find ("-->");

        if (pos == size)
            return notWellFormed ("an unclosed comment", opened);

        pos += 3;
        return true;
    }

    bool readCData()
    {
        const auto opened = pos;
        pos += 9;
        pos = find ("]]>");

        if (pos == size)
            return notWellFormed ("an unclosed CDATA section", opened);

        pos += 3;
        return true;
    }

    // An entity JUCE does not know is handed back as its own name, and a name that starts with '<' is parsed
    // again as markup: "&<e>&#xC;" makes it read "<e>&#xC" on its own, and step past the end of that text in the
    // unclosed character reference. JUCE also steps past the end of a text that ends inside "&#xce", and gives
    // up on a reference of more digits than it counts. So every '&' starts one of XML's five entities or a
    // character reference to a character, closed right after its digits.
    bool readReference()
    {
        static const char* const entities[] = { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" };

        for (auto* entity : entities)
        {
            if (at (entity))
            {
                pos += std::strlen (entity);
                return true;
            }
        }

        const auto refused = [this] { return refuse ("The text holds a reference that is not one of XML's own"); };

        if (! at ("&#"))
            return refused();

        // Seven digits write any character, in either base.
        constexpr size_t maxDigits = 7;
        auto i = pos + 2;
        const bool hex = i < size && bytes[i] == 'x';
        i += hex ? 1 : 0;

        const auto digitsStart = i;
        std::uint32_t value = 0;

        while (i < size && i - digitsStart < maxDigits)
        {
            const auto digit = hex ? hexValue (bytes[i]) : (bytes[i] >= '0' && bytes[i] <= '9' ? bytes[i] - '0' : -1);
            if (digit < 0)
                break;

            value = value * (hex ? 16u : 10u) + (std::uint32_t) digit;
            ++i;
        }

        const bool isCharacter = value > 0 && value <= 0x10ffff && ! (value >= 0xd800 && value <= 0xdfff);

        if (i == digitsStart || i == size || bytes[i] != ';' || ! isCharacter)
            return refused();

        pos = i + 1;
        return true;
    }
};
} // namespace

juce::Result checkXmlText (const void* data, size_t size)
{
    size_t rootStartTagEnd = 0;
    return checkXmlText (data, size, rootStartTagEnd);
}

juce::Result checkXmlText (const void* data, size_t size, size_t& rootStartTagEnd)
{
    rootStartTagEnd = 0;
    const auto* bytes = static_cast<const std::uint8_t*> (data);

    if (bytes == nullptr || size == 0)
        return juce::Result::fail ("The text is empty");

    if (size > maxXmlTextBytes)
        return juce::Result::fail (tooLarge());

    // isValidString stops at a zero byte, so one would hide whatever follows it.
    if (std::memchr (bytes, 0, size) != nullptr ||
        ! juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (bytes), (int) size))
        return juce::Result::fail ("The text is not valid UTF-8" + onLine (bytes, firstInvalidUtf8Byte (bytes, size)));

    StrictXmlReader reader (bytes, size, maxXmlNesting);
    const auto result = reader.read();

    if (result.wasOk())
        rootStartTagEnd = reader.getRootStartTagEnd();

    return result;
}

juce::Result checkXmlText (const juce::MemoryBlock& text)
{
    return checkXmlText (text.getData(), text.getSize());
}

juce::Result checkXmlFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    switch (const auto outcome = readRegularFile (file, (std::int64_t) maxXmlTextBytes, bytes))
    {
    case RegularFileOutcome::read:
        return checkXmlText (bytes);
    case RegularFileOutcome::missing:
    case RegularFileOutcome::folder:
        return juce::Result::ok();
    case RegularFileOutcome::tooLarge:
        return juce::Result::fail (tooLarge());
    case RegularFileOutcome::notRegular:
    case RegularFileOutcome::kernelFile:
    case RegularFileOutcome::unreadable:
        return juce::Result::fail (describeFailedRead (file, outcome));
    }

    return juce::Result::fail (describeFailedRead (file, RegularFileOutcome::unreadable));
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

    juce::MemoryBlock bytes;

    switch (const auto outcome = readRegularFile (file, (std::int64_t) maxXmlTextBytes, bytes))
    {
    case RegularFileOutcome::read:
        return parseXmlText (bytes, error);
    case RegularFileOutcome::missing:
    case RegularFileOutcome::folder:
        return fail ("No such file: " + file.getFullPathName());
    case RegularFileOutcome::tooLarge:
        return fail (tooLarge());
    case RegularFileOutcome::notRegular:
    case RegularFileOutcome::kernelFile:
    case RegularFileOutcome::unreadable:
        return fail (describeFailedRead (file, outcome));
    }

    return fail (describeFailedRead (file, RegularFileOutcome::unreadable));
}
} // namespace zr4
