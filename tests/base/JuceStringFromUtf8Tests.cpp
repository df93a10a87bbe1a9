// juce::String made from UTF-8 bytes, as third_party/juce/juce_core-string-from-utf8.patch mends it: well-formed
// UTF-8 is kept as it stands, each byte that starts no well-formed sequence becomes U+FFFD, and nothing is read past
// the text or written past the string's buffer (the sanitizer build shows that).
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zr4
{
namespace
{
const std::string bad = "\xef\xbf\xbd"; // U+FFFD

std::string bytesOf (const juce::String& s)
{
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

struct Case
{
    const char* what;
    std::string given, expected;
};

const Case cases[] = {
    { "ASCII", "plain name", "plain name" },
    { "two, three and four bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8",
      "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb8" },
    { "the last code point and U+FFFD itself", "\xf4\x8f\xbf\xbf\xef\xbf\xbd", "\xf4\x8f\xbf\xbf\xef\xbf\xbd" },
    { "overlong 'A' (C1 81), once read as 'A'", "x\xc1\x81y", "x" + bad + bad + "y" },
    { "overlong zero (C0 80), once read as the end", "a\xc0\x80z", "a" + bad + bad + "z" },
    { "overlong in three bytes", "\xe0\x80\xaf/", bad + bad + bad + "/" },
    { "a lone continuation byte, once read as the end", "lone\x80.blk", "lone" + bad + ".blk" },
    { "a surrogate (ED A0 80)", "s\xed\xa0\x80", "s" + bad + bad + bad },
    { "beyond U+10FFFF", "\xf4\x90\x80\x80", bad + bad + bad + bad },
    { "bytes that start nothing", "\xf8\x88\x80\x80\x80\xff", bad + bad + bad + bad + bad + bad },
    { "Latin-1 a grave before a space, once read as the end", "d\xe0 presets", "d" + bad + " presets" },
    { "Latin-1 e acute before a space, once read as a tab", "caf\xe9 lead", "caf" + bad + " lead" },
    { "a sequence cut short by the end", "ab\xe2\x82", "ab" + bad + bad },
    { "a sequence cut short by ASCII", "\xf0\x9f\x8e!", bad + bad + bad + "!" },
};

TEST (JuceStringFromUtf8, KeepsUtf8AndReadsEachBadByteAsTheReplacementCharacter)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto* text = c.given.c_str();
        const auto size = c.given.size();

        EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 (text))), c.expected) << "to its zero byte";
        EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + size))),
                   c.expected)
            << "to an end";
        EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 (text), (size_t) 1000)), c.expected)
            << "up to a number of characters";
        EXPECT_EQ (bytesOf (juce::String::fromUTF8 (text, (int) size)), c.expected) << "fromUTF8 with a size";
        EXPECT_EQ (bytesOf (juce::String::fromUTF8 (text)), c.expected) << "fromUTF8";
        EXPECT_EQ (bytesOf (juce::String (c.given)), c.expected) << "a std::string";
        EXPECT_EQ (bytesOf (juce::String (juce::StringRef (text))), c.expected) << "a StringRef";
    }
}

TEST (JuceStringFromUtf8, ReadsNothingPastItsEndOrItsCharacters)
{
    // The end falls inside a whole euro sign: only what lies before it is read.
    const char euro[] = "ab\xe2\x82\xac";
    EXPECT_EQ (bytesOf (juce::String::fromUTF8 (euro, 3)), "ab" + bad);
    EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 (euro), juce::CharPointer_UTF8 (euro + 4))),
               "ab" + bad + bad);

    // Each bad byte counts as one character, a well-formed sequence as one.
    EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 ("\xc1\x81\xe2\x82\xac"
                                                              "cd"),
                                      5)),
               bad + bad + "\xe2\x82\xac" + "cd");

    // Up to a number of characters, the text need not end in a zero byte: it holds that many, each a byte at least,
    // and nothing past them may be read. A sequence that would reach past the bytes they surely hold is not read on:
    // its bytes there are read as U+FFFD, whatever follows, even the rest of a euro sign. The bytes are allocated
    // exactly, so the sanitizer build sees a read past them.
    const std::vector<char> cut{ 'a', 'b', '\xe2' };
    EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 (cut.data()), cut.size())), "ab" + bad);
    EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 ("ab\xe2\x82\xac"), 3)), "ab" + bad);

    // A zero byte before the end ends the text, as it ends a std::string's in JUCE.
    const char zero[] = { 'a', 0, 'b' };
    EXPECT_EQ (bytesOf (juce::String::fromUTF8 (zero, 3)), "a");
    EXPECT_EQ (bytesOf (juce::String (std::string (zero, 3))), "a");
}

TEST (JuceStringFromUtf8, ALongOverlongNameFitsItsString)
{
    // Unpatched, 4096 overlong pairs were counted as 4096 bytes and copied as 8192.
    std::string overlong;
    for (int i = 0; i < 4096; ++i)
        overlong += "\xc1\x81";

    const juce::String s (juce::CharPointer_UTF8 (overlong.c_str()));
    EXPECT_EQ (s.length(), 8192);
    EXPECT_EQ (s.getNumBytesAsUTF8(), 8192u * 3u);
    EXPECT_TRUE (s.containsOnly (juce::String::charToString (0xfffd)));
}
} // namespace
} // namespace zr4
