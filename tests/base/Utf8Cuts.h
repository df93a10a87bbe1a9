#pragma once

// Every way the program's code cuts a juce::String made of UTF-8 text, written out as bytes: compiled into the tests
// against the build's patched juce_core, and into StockJuceStringOracle against JUCE's juce_core as installed, so
// that the two can be held side by side. Only what well-formed text gives is compared: every count of characters,
// every cut on a character's boundary, a folder path ending in the text and a separator, and JUCE's listing of a
// folder of well-formed names.
#include <juce_core/juce_core.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zr4::test
{
inline std::string bytesOf (const juce::String& s)
{
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

/** Bytes as the oracle's lines carry them. */
inline std::string toHex (const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const auto c : bytes)
    {
        hex += digits[((unsigned char) c) >> 4];
        hex += digits[((unsigned char) c) & 15];
    }
    return hex;
}

inline std::string fromHex (const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += (char) std::stoi (hex.substr (i, 2), nullptr, 16);
    return bytes;
}

/** What each cut gives, in a fixed order, one entry a cut (the same order in both builds). */
inline std::vector<std::string> utf8CutsOf (const std::string& text)
{
    std::vector<std::string> cuts;
    const auto* bytes = text.c_str();
    const juce::String whole{ juce::CharPointer_UTF8 (bytes) };
    const auto length = (size_t) whole.length();

    // One past the length: a count beyond the text stops at its zero byte.
    for (size_t n = 0; n <= length + 1; ++n)
    {
        cuts.push_back (bytesOf (juce::String (juce::CharPointer_UTF8 (bytes), n)));
        cuts.push_back (bytesOf (whole.dropLastCharacters ((int) n)));
        cuts.push_back (bytesOf (whole.substring (0, (int) n)));
    }

    // Cuts on each boundary between characters, by a number of bytes and by an end.
    for (auto p = juce::CharPointer_UTF8 (bytes);; ++p)
    {
        const auto numBytes = (int) (p.getAddress() - bytes);
        cuts.push_back (bytesOf (juce::String::fromUTF8 (bytes, numBytes)));
        cuts.push_back (bytesOf (juce::String (juce::CharPointer_UTF8 (bytes), p)));

        if (p.isEmpty())
            break;
    }

    // A folder path as a file manager copies it, with a separator at its end.
    cuts.push_back (bytesOf (juce::File ("/folder/" + whole + "/").getFullPathName()));
    cuts.push_back (bytesOf (juce::File ("/folder/" + whole + "/").getFileName()));
    return cuts;
}

/** JUCE's listing of the folder and everything below it, files and folders, as the names the wildcard takes: each
    entry's path from the folder, in bytes, sorted. */
inline std::vector<std::string> listingOf (const juce::File& folder, const juce::String& wildcard)
{
    std::vector<std::string> paths;
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, true, wildcard, juce::File::findFilesAndDirectories))
        paths.push_back (bytesOf (entry.getFile().getRelativePathFrom (folder)));

    std::sort (paths.begin(), paths.end());
    return paths;
}
} // namespace zr4::test
