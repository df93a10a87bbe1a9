/*
 * Text helpers for the unit's data. They convert a tempo to a delay in milliseconds, check that
 * text is numeric, pack a name into a fixed space-padded 7-bit field, and re-case names. Re-casing
 * splits a name into runs of ASCII character classes, then re-cases each run with rules that look
 * at the runs before and after it.
 */
#include "link/TextConversions.h"

#include "link/ProtocolTables.h"

#include <cctype>
#include <cmath>

namespace zr4
{
std::uint16_t bpmToMilliseconds (double bpm)
{
    // Returns early so that a tempo of zero never reaches the division.
    if (bpm == 0.0)
        return 0;

    const double ms = std::nearbyint (60000.0 / bpm); // the default rounding mode rounds halves to even
    if (ms < 0.0)
        return 0;
    // Clamped to the 16-bit range. Example: 120 bpm gives 500 ms, 0.5 bpm gives 120000 and is
    // clamped to 65535, and a negative tempo gives 0.
    if (ms > 65535.0)
        return 65535;

    return (std::uint16_t) ms;
}

// No digit is required, so a lone sign or point passes when it is allowed. A sign is accepted only
// as the first character, and only one point is accepted.
bool isNumericText (const juce::String& text, bool allowSign, bool allowDecimalPoint)
{
    if (text.isEmpty())
        return false;

    bool seenPoint = false;
    int index = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++index)
    {
        const auto c = p.getAndAdvance();

        if (c >= '0' && c <= '9')
            continue;
        if (allowSign && index == 0 && (c == '+' || c == '-'))
            continue;
        if (allowDecimalPoint && c == '.' && ! seenPoint)
        {
            seenPoint = true;
            continue;
        }

        return false;
    }

    return true;
}

bool encodeNameField (const juce::String& name, std::uint8_t* out32)
{
    if (out32 == nullptr)
        return false;

    // Pads the whole field with spaces first, so a short name such as "Clean  " ends up as "Clean"
    // followed by spaces, and a long name is cut at nameFieldBytes.
    std::fill (out32, out32 + nameFieldBytes, (std::uint8_t) ' ');

    const auto trimmed = name.trimEnd();
    int i = 0;
    for (auto p = trimmed.getCharPointer(); ! p.isEmpty() && i < nameFieldBytes; ++i)
        out32[i] = (std::uint8_t) (p.getAndAdvance() & 0x7f);

    return true;
}

//==============================================================================
namespace
{
enum class CharClass
{
    letter,
    digit,
    space,
    punctuation,
    other
};

// The C library's classes in the "C" locale; anything beyond ASCII belongs to none of them.
CharClass classify (juce::juce_wchar c)
{
    // Tab and newline count as space; other control characters fall through to other.
    if (c < 0 || c > 127)
        return CharClass::other;

    const auto byte = (unsigned char) c;
    if (std::isalpha (byte))
        return CharClass::letter;
    if (std::isdigit (byte))
        return CharClass::digit;
    if (std::isspace (byte))
        return CharClass::space;
    if (std::ispunct (byte))
        return CharClass::punctuation;
    return CharClass::other;
}

bool isAllDigits (const juce::String& word)
{
    // An empty word is not numeric, so a rule that needs a digit neighbour fails at the start or
    // end of a name.
    if (word.isEmpty())
        return false;

    for (auto p = word.getCharPointer(); ! p.isEmpty();)
        if (classify (p.getAndAdvance()) != CharClass::digit)
            return false;

    return true;
}

// Matched case-sensitively, so only the exact uppercase spelling is left as it is.
const char* const knownAcronyms[] = {
    "AA",  "AB",  "AC",  "ACB", "ADSR", "AFS", "AQ",  "AT",  "AX",  "BB",  "BBD",  "BE",  "BF",  "BG",
    "BS",  "BQ",  "CA",  "CCV", "CE",   "CJ",  "CS",  "DC",  "EC",  "ECC", "EF",   "EL",  "EJ",  "EV",
    "QAV", "FET", "FT",  "FW",  "GB",   "HBE", "HRM", "HV",  "II",  "IIC", "III",  "IV",  "JJ",  "JM",
    "JS",  "JVM", "KSM", "KT",  "LED",  "LD",  "LFO", "LV",  "ML",  "NR",  "OD",   "ODS", "OH",  "PI",
    "PR",  "PVH", "RCA", "RCB", "RMS",  "RNR", "RV",  "RW",  "SDD", "SE",  "SF",   "SLP", "SM",  "SV",
    "TAF", "TB",  "TV",  "TX",  "UR",   "US",  "USA", "USB", "VI",  "VII", "VIII", "IX",  "XTC",
};

// Upper-cases the first ASCII letter and lower-cases the letters after it; other characters stay
// as they are. Example: "fUZZ" becomes "Fuzz".
juce::String capitaliseFirstLetter (const juce::String& word)
{
    juce::String result;
    bool seenLetter = false;

    for (auto p = word.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (classify (c) == CharClass::letter)
        {
            c = seenLetter ? juce::CharacterFunctions::toLowerCase (c) : juce::CharacterFunctions::toUpperCase (c);
            seenLetter = true;
        }
        result += juce::String::charToString (c);
    }

    return result;
}

juce::String recaseWord (const juce::String& word, const juce::String& prev, const juce::String& next)
{
    // The rules are tried in order and the first match wins. A word that fails the case-sensitive
    // acronym check, such as "lfo", falls through and becomes "Lfo".
    if (isKnownAcronym (word))
        return word;
    if (word == "W" && next == "/")
        return "w";
    if (prev == "'" && word == "S")
        return "s";
    // Example: "4x4" splits into "4", "x", "4", and the middle word stays lowercase.
    if (word.equalsIgnoreCase ("X") && isAllDigits (prev) && isAllDigits (next))
        return "x";

    // Example: "1ST" splits into "1" and "ST", which gives "1st".
    for (auto* ordinal : { "st", "nd", "rd", "th" })
        if (word.equalsIgnoreCase (ordinal) && isAllDigits (prev))
            return ordinal;

    if (word.equalsIgnoreCase ("US") && isAllDigits (prev))
        return "us";
    // Exact case only, so "db" is capitalised to "Db" instead.
    if (word == "DB")
        return "dB";
    if (word == "0" && prev.equalsIgnoreCase ("stere"))
        return "o";
    if (word.equalsIgnoreCase ("eigth"))
        return "Eighth";
    if (word.equalsIgnoreCase ("finestep"))
        return "Finestep";
    if (word.equalsIgnoreCase ("jmpre"))
        return "JMPre";

    return capitaliseFirstLetter (word);
}
} // namespace

// Splits text where the class changes. Example: "Hi-Fi" gives "Hi", "-", "Fi", while "--" stays as
// one run. A character of no class starts a new run after a classed character, and the character
// after it always joins that run, so "aéb" gives "a" and "éb".
void splitAtCharClass (const juce::String& text, juce::StringArray& out)
{
    juce::String run;
    auto previous = CharClass::other;
    bool first = true;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const auto cls = classify (c);

        // Only a character of a known class ends its run; one of no class just joins the current run.
        if (! first && previous != CharClass::other && cls != previous)
        {
            out.add (run);
            run.clear();
        }

        run += juce::String::charToString (c);
        previous = cls;
        first = false;
    }

    if (run.isNotEmpty())
        out.add (run);
}

bool isKnownAcronym (const juce::String& word)
{
    for (auto* acronym : knownAcronyms)
        if (word == acronym)
            return true;

    return false;
}

// The name is rebuilt with no separators added, because spaces are runs of their own and pass
// through unchanged. Example: "BIG MUFF DB" becomes "Big Muff dB".
void normalizeNameCase (juce::String& name)
{
    juce::StringArray words;
    splitAtCharClass (name, words);

    juce::String result;
    for (int i = 0; i < words.size(); ++i)
    {
        const auto prev = i > 0 ? words[i - 1] : juce::String();
        const auto next = i + 1 < words.size() ? words[i + 1] : juce::String();
        result += recaseWord (words[i], prev, next);
    }

    name = result;
}
} // namespace zr4
