// juce::String made from UTF-8 bytes, as third_party/juce/juce_core-string-from-utf8.patch mends it: well-formed
// UTF-8 is kept as it stands, exactly as JUCE's own juce_core gives it for every cut (held side by side with it, as
// installed, in zr4_stock_juce_string_oracle), each byte that starts no well-formed sequence becomes U+FFFD, and
// nothing is read past the text or written past the string's buffer (the sanitizer build shows that).
#include "base/Utf8Cuts.h"
#include "support/TemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zr4
{
namespace
{
const std::string bad = "\xef\xbf\xbd"; // U+FFFD

using test::bytesOf;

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
                                      3)),
               bad + bad + "\xe2\x82\xac");

    // Up to a number of characters, the text holds that many or ends in a zero byte before them, as JUCE's own
    // contract says: a sequence cut short by that zero byte is read no further than it. The bytes are allocated
    // exactly, so the sanitizer build sees a read past them.
    const std::vector<char> cut{ 'a', 'b', '\xe2', '\x82', 0 };
    EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 (cut.data()), (size_t) 5)), "ab" + bad + bad);
    EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 ("ab\xe2\x82\xac"), 3)), "ab\xe2\x82\xac");

    // A zero byte before the end ends the text, as it ends a std::string's in JUCE.
    const char zero[] = { 'a', 0, 'b' };
    EXPECT_EQ (bytesOf (juce::String::fromUTF8 (zero, 3)), "a");
    EXPECT_EQ (bytesOf (juce::String (std::string (zero, 3))), "a");
}

//==============================================================================
// Well-formed text as file and folder names hold it: characters of two, three and four bytes at the start, in the
// middle and last, and the last code point and U+FFFD itself.
const char* const wellFormed[] = {
    "",
    "a",
    "\xc3\xa9",                                                 // é
    "Caf\xc3\xa9",                                              // Café
    "Caf\xc3\xa9.tmp",                                          // Café.tmp
    "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9ex",                    // 日本語x
    "\xe3\x83\x96\xe3\x83\xad\xe3\x83\x83\xe3\x82\xaf",         // ブロック
    "\xd0\xa8\xd0\xb0\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xbd\xd1\x8b", // Шаблоны
    "\xe2\x82\xac"
    "uro", // €uro
    "a\xe2\x82\xac"
    "b",                // a€b
    "\xf0\x9f\x8e\xb8", // a guitar, four bytes
    "x\xf0\x9f\x8e\xb8"
    "y",
    "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb8", // é€ and the guitar
    "\xf4\x8f\xbf\xbf\xef\xbf\xbd",
};

/** The text's characters, each as its bytes, told apart by the lead byte alone (the text is well-formed). */
std::vector<std::string> charactersOf (const std::string& text)
{
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = (unsigned char) text[i];
        const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        characters.push_back (text.substr (i, length));
        i += length;
    }
    return characters;
}

std::string firstCharacters (const std::vector<std::string>& characters, size_t count)
{
    std::string text;
    for (size_t i = 0; i < std::min (count, characters.size()); ++i)
        text += characters[i];
    return text;
}

TEST (JuceStringFromUtf8, CutsWellFormedTextByItsCharacters)
{
    for (const auto* given : wellFormed)
    {
        SCOPED_TRACE (given);
        const std::string text (given);
        const auto characters = charactersOf (text);
        const juce::String whole{ juce::CharPointer_UTF8 (given) };
        ASSERT_EQ ((size_t) whole.length(), characters.size());

        for (size_t n = 0; n <= characters.size() + 1; ++n)
        {
            SCOPED_TRACE ("cut at " + std::to_string (n));
            EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 (given), n)), firstCharacters (characters, n));
            EXPECT_EQ (bytesOf (whole.dropLastCharacters ((int) n)),
                       firstCharacters (characters, characters.size() - std::min (n, characters.size())));
        }
    }
}

/** Well-formed text drawn from every range of code points, the same every run. */
std::vector<std::string> drawnTexts (int count)
{
    std::mt19937 draw (20261215);
    const std::pair<juce::juce_wchar, juce::juce_wchar> ranges[] = {
        { 0x20, 0x7e }, { 0x80, 0x7ff }, { 0x800, 0xd7ff }, { 0xe000, 0xffff }, { 0x10000, 0x10ffff },
    };
    std::vector<std::string> texts;

    for (int i = 0; i < count; ++i)
    {
        juce::String text;
        const auto length = draw() % 10;
        for (size_t c = 0; c < length; ++c)
        {
            const auto& range = ranges[draw() % std::size (ranges)];
            const auto code = (juce::juce_wchar) (range.first + draw() % (range.second - range.first + 1));
            text += juce::String::charToString (code == '/' ? 'x' : code);
        }
        texts.push_back (bytesOf (text));
    }

    return texts;
}

TEST (JuceStringFromUtf8, GivesWellFormedTextExactlyWhatJucesOwnGives)
{
    auto texts = drawnTexts (400);
    texts.insert (texts.begin(), std::begin (wellFormed), std::end (wellFormed));

    test::TemporaryFolder folder;
    const auto asked = folder.root.getChildFile ("texts");
    juce::String lines;
    for (const auto& text : texts)
        lines << test::toHex (text) << "\n";
    ASSERT_TRUE (asked.replaceWithText (lines));

    juce::ChildProcess stock;
    ASSERT_TRUE (stock.start (juce::StringArray{ ZR4_STOCK_JUCE_STRING_ORACLE, asked.getFullPathName() }));
    juce::StringArray told;
    told.addLines (stock.readAllProcessOutput());
    ASSERT_EQ (stock.getExitCode(), 0u);

    int at = 0;
    for (const auto& text : texts)
    {
        SCOPED_TRACE (test::toHex (text));
        const auto cuts = test::utf8CutsOf (text);
        ASSERT_LT (at, told.size());
        ASSERT_EQ (told[at++].getIntValue(), (int) cuts.size());

        for (size_t i = 0; i < cuts.size(); ++i, ++at)
            EXPECT_EQ (test::toHex (cuts[i]), told[at].toStdString()) << "cut " << i;
    }
}

TEST (JuceStringFromUtf8, AFolderPathEndingInASeparatorNamesThatFolder)
{
    test::TemporaryFolder folder;

    for (const auto* name : wellFormed)
    {
        if (*name == 0)
            continue;

        SCOPED_TRACE (name);
        const auto wanted = folder.root.getChildFile (juce::CharPointer_UTF8 (name));
        const juce::File given (wanted.getFullPathName() + "/");

        EXPECT_EQ (bytesOf (given.getFullPathName()), bytesOf (wanted.getFullPathName()));
        EXPECT_EQ (bytesOf (given.getFileName()), std::string (name));
        ASSERT_TRUE (given.createDirectory().wasOk());
        EXPECT_TRUE (wanted.isDirectory());
    }

    EXPECT_EQ (folder.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories),
               (int) std::size (wellFormed) - 1)
        << "no folder of another name was made";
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
