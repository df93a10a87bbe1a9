/*
 * Parses JSON text into a juce::var by recursive descent over the UTF-8 bytes of a juce::String,
 * with limits on nesting depth, array elements kept and object members kept. parse() resets the
 * cursor, error and counter, reads one value and then requires that only whitespace follows it.
 * readValue dispatches on the value's first byte, and readArray and readObject call it again one
 * level deeper. Values past a limit are still parsed for syntax but built with keep false, and
 * that flag passes down to everything inside them. Each reader returns false through fail(), which
 * records only the first error together with its byte offset.
 */
#include "library/BoundedJsonReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace zr4
{
namespace
{
// Matches ASCII digits only, so the result never depends on the locale.
bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Returns -1 for a byte that is not a hexadecimal digit, and readHexQuad treats that as a failure.
int hexValue (char c) noexcept
{
    if (isDigit (c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Encodes a code point as one to four UTF-8 bytes. For example, U+00E9 is below 0x800, so it
// becomes 0xc0|(0xe9>>6) = 0xC3 followed by 0x80|(0xe9&0x3f) = 0xA9.
void appendUtf8 (std::string& out, std::uint32_t c)
{
    // A zero would end the juce::String early, and a lone surrogate is no character.
    if (c == 0 || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff)
        c = 0xfffd;

    if (c < 0x80)
    {
        out += (char) c;
    }
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}
} // namespace

// Depth counts containers. The outermost array or object is already depth 1 because readValue(0)
// passes depth+1, so a depthLimit of 0 refuses any array or object.
BoundedJsonReader::BoundedJsonReader (int depthLimit, int elementLimit, int memberLimit)
    : maxDepth (depthLimit)
    , maxElements (elementLimit)
    , maxMembers (memberLimit)
{
}

// text and size refer to the source's own UTF-8 buffer, and size excludes the terminator. result
// is emptied first, so a failed parse returns void. For example, "[1] x" reads the array, skips
// the space, finds at != size and fails with "text after the value".
juce::Result BoundedJsonReader::parse (const juce::String& source, juce::var& result)
{
    text = source.toRawUTF8();
    size = source.getNumBytesAsUTF8();
    at = 0;
    error.clear();
    elementsLeftOut = 0;
    result = juce::var();

    juce::var value;

    if (readValue (0, true, value))
    {
        skipSpace();

        if (at == size)
        {
            result = value;
            return juce::Result::ok();
        }

        fail ("text after the value");
    }

    return juce::Result::fail (error);
}

// Only the first message is kept. When a nested reader fails and an outer reader then calls fail
// as well, the innermost cause and its offset survive. The false return lets callers write `return
// fail(...)`.
bool BoundedJsonReader::fail (const char* what)
{
    if (error.isEmpty())
        error = juce::String (what) + " at byte " + juce::String ((juce::int64) at);

    return false;
}

void BoundedJsonReader::skipSpace() noexcept
{
    while (at < size && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
}

// The remaining length is checked before memcmp so that the comparison never reads past the end.
// For example, "tru" at the end of the text fails here.
bool BoundedJsonReader::readWord (const char* word)
{
    const auto length = std::strlen (word);

    if (size - at < length || std::memcmp (text + at, word, length) != 0)
        return fail ("not a JSON value");

    at += length;
    return true;
}

bool BoundedJsonReader::readValue (int depth, bool keep, juce::var& value)
{
    skipSpace();

    // The value for true, false or null is set before readWord checks the spelling. A misspelling
    // still fails, and parse() then discards the value.
    switch (peek())
    {
    case '{':
        return readObject (depth + 1, keep, value);
    case '[':
        return readArray (depth + 1, keep, value);
    case '"':
    {
        juce::String string;
        if (! readString (keep, string))
            return false;

        value = string;
        return true;
    }
    case 't':
        value = true;
        return readWord ("true");
    case 'f':
        value = false;
        return readWord ("false");
    case 'n':
        value = juce::var();
        return readWord ("null");
    default:
        break;
    }

    if (peek() == '-' || isDigit (peek()))
        return readNumber (keep, value);

    // The message tells a value cut off by the end of the text apart from a byte that cannot start
    // any value.
    return fail (at == size ? "the text ends where a value should be" : "not a JSON value");
}

bool BoundedJsonReader::readArray (int depth, bool keep, juce::var& value)
{
    // The depth is checked before the bracket is consumed, so the reported byte offset points at
    // the bracket that was one level too deep.
    if (depth > maxDepth)
        return fail ("nested too deeply");

    ++at; // '['
    juce::Array<juce::var> elements;
    int count = 0;

    skipSpace();
    if (peek() == ']')
    {
        ++at;
    }
    else
    {
        for (;;)
        {
            // Once maxElements elements are kept, the rest are still parsed, so their syntax is
            // checked and the cursor moves past them, but they are dropped. They are counted in
            // elementsLeftOut only while this array itself is kept. For example, with a limit of
            // 2, "[1,2,3]" gives [1,2] and adds 1 to the count.
            const bool keepThis = keep && count < maxElements;
            juce::var element;

            if (! readValue (depth, keepThis, element))
                return false;

            if (keepThis)
                elements.add (element);
            else if (keep)
                ++elementsLeftOut;

            ++count;
            skipSpace();

            // After a comma the loop reads another value, so a trailing comma such as "[1,]" fails
            // because readValue finds a ']' where a value should be.
            if (peek() == ',')
            {
                ++at;
                continue;
            }

            if (peek() == ']')
            {
                ++at;
                break;
            }

            return fail ("an array without ',' or ']'");
        }
    }

    value = keep ? juce::var (elements) : juce::var();
    return true;
}

bool BoundedJsonReader::readObject (int depth, bool keep, juce::var& value)
{
    if (depth > maxDepth)
        return fail ("nested too deeply");

    ++at; // '{'
    // When nothing is kept, no object is allocated; keepThis is then false for every member, so
    // the object is never dereferenced.
    juce::DynamicObject::Ptr object = keep ? new juce::DynamicObject() : nullptr;
    int count = 0;

    skipSpace();
    if (peek() == '}')
    {
        ++at;
    }
    else
    {
        for (;;)
        {
            skipSpace();
            if (peek() != '"')
                return fail ("a member name that is not a string");

            const bool keepThis = keep && count < maxMembers;
            juce::String name;

            if (! readString (keepThis, name))
                return false;

            skipSpace();
            if (peek() != ':')
                return fail ("a member name without ':'");

            ++at;
            juce::var member;

            if (! readValue (depth, keepThis, member))
                return false;

            // Members with empty names are dropped. With a repeated name, setProperty replaces the
            // earlier value, so the last one wins. Members past maxMembers are parsed but not
            // added to elementsLeftOut.
            if (keepThis && name.isNotEmpty())
                object->setProperty (name, member);

            ++count;
            skipSpace();

            if (peek() == ',')
            {
                ++at;
                continue;
            }

            if (peek() == '}')
            {
                ++at;
                break;
            }

            return fail ("an object without ',' or '}'");
        }
    }

    value = object != nullptr ? juce::var (object.get()) : juce::var();
    return true;
}

// Reads exactly four digits, most significant first. For example, "00e9" gives 0xe9; a short or
// non-hex run fails at the first bad byte.
bool BoundedJsonReader::readHexQuad (std::uint32_t& value)
{
    value = 0;

    for (int i = 0; i < 4; ++i)
    {
        const auto digit = at < size ? hexValue (text[at]) : -1;

        if (digit < 0)
            return fail ("a \\u escape without four hexadecimal digits");

        value = (value << 4) | (std::uint32_t) digit;
        ++at;
    }

    return true;
}

// Bytes without escapes are copied as they are and decoded from UTF-8 only at the end. Escapes are
// still checked when the string is not kept.
bool BoundedJsonReader::readString (bool keep, juce::String& value)
{
    ++at; // '"'
    std::string bytes;

    for (;;)
    {
        if (at == size)
            return fail ("a string without its closing quote");

        const auto c = text[at++];

        if (c == '"')
            break;

        if (c != '\\')
        {
            if (keep)
                bytes += c;

            continue;
        }

        if (at == size)
            return fail ("a string without its closing quote");

        const auto escaped = text[at++];
        std::uint32_t code = 0;

        switch (escaped)
        {
        case '"':
        case '\\':
        case '/':
            code = (std::uint32_t) escaped;
            break;
        case 'b':
            code = '\b';
            break;
        case 'f':
            code = '\f';
            break;
        case 'n':
            code = '\n';
            break;
        case 'r':
            code = '\r';
            break;
        case 't':
            code = '\t';
            break;
        case 'u':
        {
            if (! readHexQuad (code))
                return false;

            // A character beyond the first 65,536 comes as two escapes, high surrogate first.
            if (code >= 0xd800 && code <= 0xdbff && size - at >= 6 && text[at] == '\\' && text[at + 1] == 'u')
            {
                const auto mark = at;
                at += 2;
                std::uint32_t low = 0;

                if (! readHexQuad (low))
                    return false;

                if (low >= 0xdc00 && low <= 0xdfff)
                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                else
                    at = mark;
            }
            break;
        }
        default:
            return fail ("an unknown escape in a string");
        }

        if (keep)
            appendUtf8 (bytes, code);
    }

    if (keep)
        value = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());

    return true;
}

// The number's syntax is checked first. When it is not kept, the method returns before any
// conversion.
bool BoundedJsonReader::readNumber (bool keep, juce::var& value)
{
    const auto start = at;
    const bool negative = peek() == '-';

    if (negative)
        ++at;

    if (! isDigit (peek()))
        return fail ("a number without digits");

    // JSON allows no leading zeros: "0" alone, or digits from 1.
    if (peek() == '0')
        ++at;
    else
        while (isDigit (peek()))
            ++at;

    bool integral = true, negativeExponent = false;

    if (peek() == '.')
    {
        integral = false;
        ++at;

        if (! isDigit (peek()))
            return fail ("a number without digits after its point");

        while (isDigit (peek()))
            ++at;
    }

    if (peek() == 'e' || peek() == 'E')
    {
        integral = false;
        ++at;

        if (peek() == '+' || peek() == '-')
            negativeExponent = text[at++] == '-';

        if (! isDigit (peek()))
            return fail ("a number without digits in its exponent");

        while (isDigit (peek()))
            ++at;
    }

    if (! keep)
        return true;

    // A number without a point or exponent is read as int64 and stored as int when it fits,
    // otherwise as int64. For example, 3000000000 stays int64; a value too large for int64 fails
    // from_chars here and falls through to double.
    if (integral)
    {
        std::int64_t whole = 0;
        const auto [end, status] = std::from_chars (text + start, text + at, whole);

        if (status == std::errc() && end == text + at)
        {
            if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
                value = (int) whole;
            else
                value = (juce::int64) whole;

            return true;
        }
    }

    // If the double conversion is out of range, a negative exponent is taken as underflow and
    // gives 0.0 (also for "-1e-400"), and anything else as overflow and gives ±HUGE_VAL. For
    // example, "1e400" gives +HUGE_VAL.
    double real = 0.0;
    const auto [end, status] = std::from_chars (text + start, text + at, real);

    if (status == std::errc() && end == text + at)
        value = real;
    else if (negativeExponent)
        value = 0.0;
    else
        value = negative ? -HUGE_VAL : HUGE_VAL;

    return true;
}
} // namespace zr4
