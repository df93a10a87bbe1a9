/*
 * Checks the skin value readers against small XML elements: colours, rectangles, integers, flags
 * and reals read from attributes, sections found by tag without regard to case, widgets found by
 * exact name, and images and fonts with their fallbacks. The images and fonts come from a
 * SkinManager that holds an archive loaded for the test.
 */
#include "skin/SkinValues.h"

#include "skin/SkinFixtures.h"

#include <gtest/gtest.h>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// Parses the literal into a root element the caller owns; every literal here is well-formed XML.
std::unique_ptr<juce::XmlElement> element (const char* xml)
{
    return juce::XmlDocument::parse (xml);
}

TEST (SkinValues, ReadsColours)
{
    const auto e = element ("<W a=\"dd111111\" b=\"FF0F0F0F\" c=\"0\" d=\"\" e=\"ff-00 00 ff\"/>");
    EXPECT_EQ (skin::colour (*e, "a").getARGB(), 0xdd111111u);
    EXPECT_EQ (skin::colour (*e, "b").getARGB(), 0xff0f0f0fu);
    EXPECT_EQ (skin::colour (*e, "c").getARGB(), 0u);
    EXPECT_EQ (skin::colour (*e, "d").getARGB(), 0u);
    EXPECT_EQ (skin::colour (*e, "missing").getARGB(), 0u);
    // Eight hex digits give ARGB as written, and shorter, empty or absent text reads as fully
    // transparent black.
    EXPECT_EQ (skin::colour (*e, "e").getARGB(), 0xff0000ffu) << "non-digits are skipped";
}

TEST (SkinValues, ReadsRectanglesAndNumbers)
{
    const auto e = element ("<W r=\"26,45,973,559\" n=\"0,-2,57,16\" s=\"1;2 3\" i=\" 12px\" j=\"px\" f=\"true\" "
                            "g=\"0\" d=\"2.5\"/>");
    EXPECT_EQ (skin::rectangle (*e, "r"), juce::Rectangle<int> (26, 45, 973, 559));
    EXPECT_EQ (skin::rectangle (*e, "n"), juce::Rectangle<int> (0, -2, 57, 16));
    // A semicolon or space splits values as a comma does, and a missing fourth value reads as 0.
    EXPECT_EQ (skin::rectangle (*e, "s"), juce::Rectangle<int> (1, 2, 3, 0));
    EXPECT_EQ (skin::rectangle (*e, "missing"), juce::Rectangle<int>());
    // Leading spaces and trailing letters are passed over, so " 12px" reads 12.
    EXPECT_EQ (skin::integer (*e, "i"), 12);
    EXPECT_EQ (skin::integer (*e, "j", 7), 0) << "present text without digits reads as 0";
    EXPECT_EQ (skin::integer (*e, "missing", 7), 7);
    EXPECT_TRUE (skin::flag (*e, "f"));
    // "0" reads as false even when the default is true; the default is used only when the
    // attribute is absent.
    EXPECT_FALSE (skin::flag (*e, "g", true));
    EXPECT_TRUE (skin::flag (*e, "missing", true));
    EXPECT_DOUBLE_EQ (skin::real (*e, "d"), 2.5);
    EXPECT_DOUBLE_EQ (skin::real (*e, "missing", 1.5), 1.5);
}

TEST (SkinValues, FindsSectionsWithoutRegardToCaseAndWidgetsByExactName)
{
    const auto root = element ("<SKIN><minizr4 id=\"1\"/><MiniZr4-MarkII id=\"2\"><widget name=\"btn1\"/>"
                               "<Widget name=\"Btn2\"/></MiniZr4-MarkII></SKIN>");
    ASSERT_NE (skin::findChild (root.get(), "MiniZr4"), nullptr);
    // "MiniZr4" matches the tag "minizr4" only, not "MiniZr4-MarkII", so its id reads 1.
    EXPECT_EQ (skin::findChild (root.get(), "MiniZr4")->getIntAttribute ("id"), 1);
    EXPECT_EQ (skin::findChild (root.get(), "Nothing"), nullptr);
    EXPECT_EQ (skin::findChild (nullptr, "MiniZr4"), nullptr);

    const auto* section = skin::findChild (root.get(), "minizr4-markii");
    EXPECT_NE (skin::findWidget (section, "btn1"), nullptr);
    // "btn2" misses the widget named "Btn2", since widget names must match exactly.
    EXPECT_EQ (skin::findWidget (section, "btn2"), nullptr);
}

TEST (SkinValues, ImagesAreNoneWhenUnnamedAndTheFallbackWhenUnknown)
{
    SkinManager store;
    loadArchiveInto (store, { { "values_red.png", pngOf (juce::Colours::red) },
                              { "missing_image_release.png", pngOf (juce::Colours::blue) } });
    const auto e = element ("<W a=\"values_red.png\" b=\"\" c=\"values_gone.png\"/>");

    EXPECT_TRUE (samePixels (skin::image (*e, "a"), juce::Colours::red));
    EXPECT_TRUE (skin::image (*e, "b").isNull());
    EXPECT_TRUE (skin::image (*e, "missing").isNull());
    // A name the archive lacks gets the archive's missing_image_release.png, which is blue here.
    EXPECT_TRUE (samePixels (skin::image (*e, "c"), juce::Colours::blue));
}

TEST (SkinValues, FontsFallBackToTheDefaultFont)
{
    SkinManager store;
    loadArchiveInto (store, { { "_s.stf", stfNamed ("Small") } });

    const auto skinned = skin::font (&store, "_s.stf", 14.0f);
    EXPECT_EQ (skinned.getTypefacePtr()->getName(), "Small");
    EXPECT_FLOAT_EQ (skinned.getHeight(), 14.0f);

    // An unknown font file and an empty name both give the default sans-serif face at the
    // requested height.
    for (const auto* name : { "_lug.stf", "" })
    {
        SCOPED_TRACE (name);
        const auto fallback = skin::font (&store, name, 9.0f);
        EXPECT_EQ (fallback.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_FLOAT_EQ (fallback.getHeight(), 9.0f);
    }
    // Without a store the height is still kept.
    EXPECT_FLOAT_EQ (skin::font (nullptr, "_s.stf", 11.0f).getHeight(), 11.0f);
}
} // namespace
} // namespace zr4
