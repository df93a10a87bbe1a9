/*
 * Turns DejaVu font files into custom typefaces keyed by archive member name, and turns a built
 * face back into bytes. buildTypefaces walks the recipe table in order. For each entry it loads
 * the file from the folder, parses it into a system typeface, and copies the wanted characters'
 * outlines plus the non-zero ASCII kerning into a fresh CustomTypeface. The symbols member also
 * gets a drawn drop-down triangle in place of one Latin letter. A missing or unparsable file
 * aborts the whole build with an empty map and a message in error. typefaceBytes gives any built
 * face its stream form.
 */
#include "SkinTypefaces.h"

namespace zr4::skingen
{
namespace
{
struct FaceRecipe
{
    const char* member;
    const char* file;
    const char* family;
    bool bold, italic;
};

// Each entry becomes one key of the result. The symbols entry reuses the bold Sans file and is
// told apart from the others only by its member name.
const FaceRecipe recipes[] = {
    { "ui_regular.stf", "DejaVuSans.ttf", "ZR4 Sans", false, false },
    { "ui_bold.stf", "DejaVuSans-Bold.ttf", "ZR4 Sans", true, false },
    { "ui_italic.stf", "DejaVuSans-Oblique.ttf", "ZR4 Sans", false, true },
    { "ui_condensed.stf", "DejaVuSansCondensed.ttf", "ZR4 Condensed", false, false },
    { "ui_condensed_bold.stf", "DejaVuSansCondensed-Bold.ttf", "ZR4 Condensed", true, false },
    { "ui_mono.stf", "DejaVuSansMono.ttf", "ZR4 Mono", false, false },
    { "ui_mono_bold.stf", "DejaVuSansMono-Bold.ttf", "ZR4 Mono", true, false },
    { "ui_symbols.stf", "DejaVuSans-Bold.ttf", "ZR4 Symbols", true, false },
};

// The drop-down mark lives at character 214 of the symbol face; its Latin letter is replaced.
constexpr juce::juce_wchar dropDownMark = 0xd6;

bool wanted (juce::juce_wchar c)
{
    // Accepts printable ASCII, printable Latin-1 from the no-break space up, and four punctuation
    // marks: en dash, em dash, bullet and ellipsis. The control range 0x7f to 0x9f is left out.
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff) || c == 0x2013 || c == 0x2014 || c == 0x2022 ||
           c == 0x2026;
}

juce::Array<juce::juce_wchar> wantedCharacters()
{
    juce::Array<juce::juce_wchar> chars;
    // Scanning stops at 0x2100 because the highest wanted code point is 0x2026. The result is
    // ascending and holds 95 + 96 + 4 = 195 characters.
    for (juce::juce_wchar c = 0; c < 0x2100; ++c)
        if (wanted (c))
            chars.add (c);
    return chars;
}

// Copies glyphs and only the kerning pairs that move something: the framework's own copy stores a pair for
// every two characters, most of them zero, which makes each face ten times larger to load.
void copyGlyphs (juce::Typeface& from, juce::CustomTypeface& to, bool symbols)
{
    const auto chars = wantedCharacters();

    for (auto c : chars)
    {
        // The letter's own outline is kept out of the symbols face so that addDropDownMark can put
        // the triangle at that code point instead.
        if (symbols && c == dropDownMark)
            continue;

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        from.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

        // A character the font has no glyph for, or whose layout gives no advance, is left out
        // rather than added with an empty outline.
        if (glyphs.isEmpty() || glyphs.getFirst() < 0 || offsets.size() < 2)
            continue;

        juce::Path outline;
        from.getOutlineForGlyph (glyphs.getFirst(), outline);
        // offsets[1] is where a following glyph would start, so it serves as the copied glyph's
        // advance width.
        to.addGlyph (c, outline, offsets[1]);
    }

    // Kerning matters between plain letters, digits and punctuation; accented pairs are left unkerned.
    juce::Array<juce::juce_wchar> ascii;
    for (juce::juce_wchar c = 0x20; c < 0x7f; ++c)
        ascii.add (c);

    for (auto first : ascii)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        from.getGlyphPositions (juce::String::charToString (first), glyphs, offsets);
        if (offsets.size() < 2)
            continue;
        const auto width = offsets[1];

        for (auto second : ascii)
        {
            juce::Array<int> pairGlyphs;
            juce::Array<float> pairOffsets;
            from.getGlyphPositions (juce::String::charToString (first) + juce::String::charToString (second),
                                    pairGlyphs, pairOffsets);
            // Kerning is the second glyph's position in the pair minus the first glyph's width
            // alone. For example, if 'A' alone is 0.68 wide and in "AV" the V starts at 0.62, the
            // pair gets -0.06. Differences under 0.0005 count as none. Each face measures 95 x 95
            // = 9025 pairs.
            if (pairOffsets.size() > 1 && std::abs (pairOffsets[1] - width) > 0.0005f)
                to.addKerningPair (first, second, pairOffsets[1] - width);
        }
    }
}

// A solid down-pointing triangle, one em wide, sitting on the baseline's x-height band.
void addDropDownMark (juce::CustomTypeface& face, float ascent)
{
    juce::Path mark;
    // y grows downward from a baseline at 0, so these heights are negative. The triangle spans
    // from 62% to 12% of the ascent above the baseline, with its tip at x 0.35, midway across its
    // 0.08 to 0.62 base.
    const auto top = -ascent * 0.62f;
    const auto bottom = -ascent * 0.12f;
    mark.addTriangle (0.08f, top, 0.62f, top, 0.35f, bottom);
    face.addGlyph (dropDownMark, mark, 0.7f);
}
} // namespace

std::map<juce::String, juce::ReferenceCountedObjectPtr<juce::CustomTypeface>>
buildTypefaces (const juce::File& fontFolder, juce::String& error)
{
    std::map<juce::String, juce::ReferenceCountedObjectPtr<juce::CustomTypeface>> faces;

    for (const auto& r : recipes)
    {
        juce::MemoryBlock data;
        if (! fontFolder.getChildFile (r.file).loadFileAsData (data))
        {
            error = "Missing font file " + fontFolder.getChildFile (r.file).getFullPathName();
            return {};
        }

        auto source = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        // A null parse stops the build at once; faces already made for earlier recipes are dropped
        // with the empty return.
        if (source == nullptr)
        {
            error = "Unreadable font file " + juce::String (r.file);
            return {};
        }

        const bool symbols = juce::String (r.member) == "ui_symbols.stf";
        juce::ReferenceCountedObjectPtr<juce::CustomTypeface> face (new juce::CustomTypeface());
        // Reusing the source's ascent keeps the copied outlines at their original vertical
        // placement. The space is the face's default character.
        face->setCharacteristics (r.family, source->getAscent(), r.bold, r.italic, ' ');
        copyGlyphs (*source, *face, symbols);
        if (symbols)
            addDropDownMark (*face, source->getAscent());

        // If two recipes had the same member name, the later face would replace the earlier one
        // here.
        faces[r.member] = face;
    }

    return faces;
}

juce::MemoryBlock typefaceBytes (juce::CustomTypeface& typeface)
{
    // The stream form is whatever CustomTypeface::writeToStream writes, which includes the glyphs
    // and kerning pairs copied above.
    juce::MemoryOutputStream out;
    typeface.writeToStream (out);
    return out.getMemoryBlock();
}
} // namespace zr4::skingen
