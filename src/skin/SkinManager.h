#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace zr4
{
//==============================================================================
/**
    The loaded skin: the parsed skin description (root element SKIN) and every image, drawable and typeface of
    the skin archive. Panels and widgets find their section under getSkinRoot() and look images up with
    getSkinImage() and typefaces with getTypeface(), both by member name.

    One store exists; the application creates it and loads the built-in archive once at start-up (see
    BuiltInSkin). Loads only append: a second archive adds behind the first.

    Failure: loads return a failed juce::Result with the text the user may be shown; a description the XML
    guard refuses (parseXmlText, parseXmlFile) fails as one that does not parse. A missing image answers
    with the "missing_image_release.png" member, a missing typeface with null.

    Thread: message thread only.
*/
class SkinManager final : public juce::FileBasedDocument
{
public:
    SkinManager();
    ~SkinManager() override;

    /** Parses the skin description and checks its root, engine version and archive name. */
    juce::Result loadFromXmlText (const juce::MemoryBlock& xmlBytes, double expectedEngineVersion);

    /** Loads every image, drawable and typeface of the archive. Members that cannot be read are skipped. */
    juce::Result loadArchive (juce::ZipFile& archive);

    /** The typeface of that ".stf" member (exact name), or null; the store keeps the reference. */
    juce::CustomTypeface* getTypeface (const juce::String& memberName) const;

    /** The SKIN element of the last accepted description, or null. */
    juce::XmlElement* getSkinRoot() const noexcept { return skinRoot.get(); }

    bool isSkinLoaded() const noexcept { return skinLoaded; }

    /** The value of the root's "skin" attribute. */
    const juce::String& getSkinArchiveName() const noexcept { return skinArchiveName; }

    /** The drawable of that ".svg" member, or null. */
    juce::Drawable* getDrawable (const juce::String& memberName) const;

    //==============================================================================
    // juce::FileBasedDocument
    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

private:
    juce::Result checkRoot();
    void convertTrueTypeMember (const juce::String& memberName);

    std::unique_ptr<juce::XmlElement> skinRoot;
    juce::String skinArchiveName;
    double expectedEngineVersion = 0.0;
    double foundEngineVersion = 0.0;
    bool skinLoaded = false;
    juce::StringArray drawableNames;
    juce::OwnedArray<juce::Drawable> drawables;
    juce::StringArray typefaceNames;
    juce::ReferenceCountedArray<juce::CustomTypeface> typefaces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinManager)
};

/** The skin image stored under that 64-bit member-name hash (juce::String::hashCode64); the image added last
    answers when two archives share a name. A hash no skin holds gives the "missing_image_release.png" image,
    or a null image when that too is absent. */
juce::Image getSkinImage (juce::int64 nameHash);

/** The same, by exact member name. */
juce::Image getSkinImage (const juce::String& memberName);
} // namespace zr4
