#include "skin/BuiltInSkin.h"

#include "skin/SkinManager.h"
#include "skin/SkinValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace zr4
{
namespace
{
// What the skin readers ask of the shipped description: a section, optionally one of its Widget elements, and
// the attributes read there. Readers of later panels add their rows.
struct Reads
{
    const char* section;
    const char* widget; // empty: the section's own attributes
    std::vector<const char*> attributes;
};

std::vector<Reads> unitPictureReads (const char* section)
{
    std::vector<Reads> reads{ { section, "", { "background", "ledScene", "ledY", "ledEnable" } },
                              { section, "screen", { "image", "positionX", "positionY" } } };
    static const char* const buttons[] = { "btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7", "btn8" };
    for (auto* b : buttons)
        reads.push_back ({ section, b, { "ledScene", "ledY", "ledEnable" } });
    return reads;
}

std::vector<Reads> shippedReads()
{
    auto reads = unitPictureReads ("MiniZr4");
    for (auto& r : unitPictureReads ("MiniZr4-MarkII"))
        reads.push_back (r);

    reads.push_back (
        { "SliderSwitchLabel",
          "",
          { "controlWidth", "controlHeight", "labelFont", "labelFontSize", "labelFontColor", "label1Justify",
            "label1Rect", "label1String", "label2Justify", "label2Rect", "label2String", "lineColor", "linePixelWidth",
            "lineTopLength", "lineHeight", "line1OffsetX", "line1OffsetY", "line2OffsetX", "line2OffsetY" } });
    reads.push_back ({ "Zr4ConfigurationImage",
                       "",
                       { "controlWidth", "controlHeight", "xOffsetFirstBlock", "ySubtractor", "ySeparator",
                         "blockWidth", "blockHeight", "connectionWidth", "connectionHeight", "blockColor",
                         "fxLoopColor", "linkColor", "blockFont", "blockFontColor" } });
    reads.push_back ({ "FxLoopGraphic", "", { "lineColor" } });
    return reads;
}

class ShippedSkin : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (BuiltInSkin::load (skin).wasOk()); }

    SkinManager skin;
};

TEST_F (ShippedSkin, LoadsWithItsRootAttributes)
{
    const auto* root = skin.getSkinRoot();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "SKIN");
    EXPECT_EQ (root->getStringAttribute ("skinEngineVersion"), "2.0");
    EXPECT_EQ (root->getStringAttribute ("skin"), "resources.zip");
    for (const auto* attribute : { "name", "version", "author" })
        EXPECT_TRUE (root->getStringAttribute (attribute).isNotEmpty()) << attribute;
}

TEST_F (ShippedSkin, HoldsEveryAttributeItsReadersAsk)
{
    for (const auto& r : shippedReads())
    {
        SCOPED_TRACE (juce::String (r.section) + " " + r.widget);
        const auto* section = skin::findChild (skin.getSkinRoot(), r.section);
        ASSERT_NE (section, nullptr);
        const auto* element = juce::String (r.widget).isEmpty() ? section : skin::findWidget (section, r.widget);
        ASSERT_NE (element, nullptr);

        for (const auto* attribute : r.attributes)
            EXPECT_TRUE (element->hasAttribute (attribute)) << attribute;
    }
}

// Every image and typeface the description names is a member, so the fallback image never stands in for one.
TEST_F (ShippedSkin, NamesOnlyMembersItCarries)
{
    auto archive = BuiltInSkin::openArchive();
    std::vector<const juce::XmlElement*> pending{ skin.getSkinRoot() };
    int checked = 0;

    while (! pending.empty())
    {
        const auto* e = pending.back();
        pending.pop_back();
        for (auto* child : e->getChildIterator())
            pending.push_back (child);

        for (int i = 0; i < e->getNumAttributes(); ++i)
        {
            const auto value = e->getAttributeValue (i);
            SCOPED_TRACE (e->getTagName() + " " + e->getAttributeName (i) + "=" + value);
            if (value.endsWithIgnoreCase (".png"))
            {
                EXPECT_NE (archive->getEntry (value), nullptr);
                ++checked;
            }
            if (value.endsWithIgnoreCase (".stf"))
            {
                EXPECT_NE (skin.getTypeface (value), nullptr);
                ++checked;
            }
        }
    }
    EXPECT_GT (checked, 0);
}

TEST_F (ShippedSkin, CarriesTheFallbackImageAndNoFallbackTypeface)
{
    auto archive = BuiltInSkin::openArchive();
    EXPECT_NE (archive->getEntry ("missing_image_release.png"), nullptr);
    EXPECT_EQ (archive->getEntry ("_missing_font.stf"), nullptr);
    for (int i = 0; i < archive->getNumEntries(); ++i)
        EXPECT_FALSE (archive->getEntry (i)->filename.endsWithIgnoreCase (".ttf")) << "would be converted on load";
}

TEST_F (ShippedSkin, SymbolFaceDrawsTheDropDownMark)
{
    auto* symbols = skin.getTypeface ("ui_symbols.stf");
    auto* text = skin.getTypeface ("ui_bold.stf");
    ASSERT_NE (symbols, nullptr);
    ASSERT_NE (text, nullptr);

    // The symbol face is the bold text face with character 214 replaced by the mark.
    juce::Path mark, textGlyph, letter;
    symbols->getOutlineForGlyph (0xd6, mark);
    text->getOutlineForGlyph (0xd6, textGlyph);
    symbols->getOutlineForGlyph ('A', letter);
    EXPECT_FALSE (mark.isEmpty());
    EXPECT_NE (mark.toString(), textGlyph.toString());
    EXPECT_FALSE (letter.isEmpty());
}
} // namespace
} // namespace zr4
