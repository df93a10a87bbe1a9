/*
 * Checks how the skin store validates a description and loads archives, using descriptions and zip
 * archives built in memory by the fixtures. Images are read through the free getSkinImage lookup
 * and last only as long as the SkinManager that loaded them. Typefaces are read from the manager
 * itself. Some tests switch the working folder or place links and pipes in a temporary folder,
 * then check that nothing escapes that folder and that no load blocks.
 */
#include "skin/SkinManager.h"

#include "skin/SkinFixtures.h"
#include "support/SpecialFiles.h"
#include "support/StepWatchdog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace zr4
{
namespace
{
using namespace zr4::testing;

// One description text with the error message it must produce.
struct DescriptionCase
{
    const char* what;
    const char* xml;
    const char* error; // empty when accepted
};

// These cases show the rules: the root name is matched in any case, and the version is compared as
// a number, so "2.00" passes and a missing version reads as 0. The version is checked before the
// archive name, and an entity that expands into itself is refused.
const DescriptionCase descriptionCases[] = {
    { "upper-case root", "<SKIN skinEngineVersion=\"2.0\" skin=\"a.zip\"/>", "" },
    { "lower-case root", "<skin skinEngineVersion=\"2.0\" skin=\"a.zip\"/>", "" },
    { "mixed-case root", "<Skin skinEngineVersion=\"2.0\" skin=\"a.zip\"/>", "" },
    { "version with trailing zeros", "<SKIN skinEngineVersion=\"2.00\" skin=\"a.zip\"/>", "" },
    { "other root", "<SKINS skinEngineVersion=\"2.0\" skin=\"a.zip\"/>", "Not a valid Skin file" },
    { "not XML", "SKIN skinEngineVersion=2.0", "Not a valid Skin file" },
    { "missing version", "<SKIN skin=\"a.zip\"/>", "Wrong Skin Engine Version; 0 != 2" },
    { "version before archive name", "<SKIN skinEngineVersion=\"1.5\"/>", "Wrong Skin Engine Version; 1.5 != 2" },
    { "empty archive name", "<SKIN skinEngineVersion=\"2.0\" skin=\"\"/>", "Not a valid Skin file" },
    { "missing archive name", "<SKIN skinEngineVersion=\"2.0\"/>", "Not a valid Skin file" },
    { "a self-referencing entity",
      "<!DOCTYPE SKIN [<!ENTITY a \"x&a;\">]><SKIN skinEngineVersion=\"2.0\" skin=\"&a;\"/>", "Not a valid Skin file" },
};

// For each case, the result, the message, isSkinLoaded and the root pointer must all agree on
// whether the description was accepted.
TEST (SkinManager, ChecksTheDescription)
{
    for (const auto& c : descriptionCases)
    {
        SCOPED_TRACE (c.what);
        SkinManager skin;
        const auto result = skin.loadFromXmlText (textOf (c.xml), 2.0);
        const bool accepted = juce::String (c.error).isEmpty();

        EXPECT_EQ (result.wasOk(), accepted);
        EXPECT_EQ (result.getErrorMessage(), juce::String (c.error));
        EXPECT_EQ (skin.isSkinLoaded(), accepted);
        EXPECT_EQ (skin.getSkinRoot() != nullptr, accepted);
    }
}

// A description that is not valid UTF-8 is refused with the generic message. This holds both from
// memory and when read from a file.
TEST (SkinManager, DescriptionThatIsNotValidUtf8IsRefusedBeforeParsing)
{
    // JUCE's parser would read past the end of this text.
    const std::uint8_t damaged[] = { '<', 'L', 0xfc };
    const juce::MemoryBlock text (damaged, sizeof (damaged));

    SkinManager skin;
    EXPECT_EQ (skin.loadFromXmlText (text, 2.0).getErrorMessage(), "Not a valid Skin file");
    EXPECT_EQ (skin.getSkinRoot(), nullptr);

    juce::TemporaryFile file (".xml");
    ASSERT_TRUE (file.getFile().replaceWithData (damaged, sizeof (damaged)));
    EXPECT_EQ (skin.loadDocument (file.getFile()).getErrorMessage(), "Not a valid Skin file");
}

// A failed load clears the previous good description instead of keeping it.
TEST (SkinManager, FailedLoadDropsTheEarlierDescription)
{
    SkinManager skin;
    ASSERT_TRUE (skin.loadFromXmlText (textOf ("<SKIN skinEngineVersion=\"2.0\" skin=\"a.zip\"/>"), 2.0).wasOk());
    EXPECT_TRUE (skin.loadFromXmlText (textOf ("<SKIN skinEngineVersion=\"3.0\" skin=\"a.zip\"/>"), 2.0).failed());
    EXPECT_EQ (skin.getSkinRoot(), nullptr);
    EXPECT_FALSE (skin.isSkinLoaded());
}

// Images are found by their exact member name or by that name's 64-bit hash. Any name that misses,
// including one that differs only in case, falls back to the missing_image_release.png member. A
// member that is not an image does not stop the archive from loading.
TEST (SkinManager, FindsImagesByExactNameWithFallback)
{
    SkinManager skin;
    ASSERT_TRUE (loadArchiveInto (skin, { { "store_red.png", pngOf (juce::Colours::red) },
                                          { "missing_image_release.png", pngOf (juce::Colours::blue) },
                                          { "notes.txt", textOf ("passed over") } })
                     .wasOk());

    EXPECT_TRUE (samePixels (getSkinImage ("store_red.png"), juce::Colours::red));
    EXPECT_TRUE (samePixels (getSkinImage (juce::String ("store_red.png").hashCode64()), juce::Colours::red));
    EXPECT_TRUE (samePixels (getSkinImage ("Store_Red.png"), juce::Colours::blue)) << "other case is another name";
    EXPECT_TRUE (samePixels (getSkinImage ("no_such.png"), juce::Colours::blue));
}

// Without the fallback member, an unknown name gives a null image.
TEST (SkinManager, WithoutFallbackMemberAnUnknownImageIsNull)
{
    SkinManager skin;
    ASSERT_TRUE (loadArchiveInto (skin, { { "lonely.png", pngOf (juce::Colours::red) } }).wasOk());
    EXPECT_TRUE (getSkinImage ("no_such.png").isNull());
}

// getSkinImage is a free function, but its images belong to the manager that loaded them. Once the
// manager is destroyed, the same name gives null.
TEST (SkinManager, ImagesLeaveWithTheirStore)
{
    {
        SkinManager skin;
        loadArchiveInto (skin, { { "short_lived.png", pngOf (juce::Colours::red) } });
        ASSERT_TRUE (getSkinImage ("short_lived.png").isValid());
    }
    EXPECT_TRUE (getSkinImage ("short_lived.png").isNull());
}

// Typeface lookup is exact and case-sensitive. Without a fallback member, an unknown name gives
// nullptr.
TEST (SkinManager, FindsTypefacesByExactName)
{
    SkinManager skin;
    ASSERT_TRUE (loadArchiveInto (skin, { { "_s.stf", stfNamed ("Small") } }).wasOk());

    ASSERT_NE (skin.getTypeface ("_s.stf"), nullptr);
    EXPECT_EQ (skin.getTypeface ("_s.stf")->getName(), "Small");
    EXPECT_EQ (skin.getTypeface ("_S.stf"), nullptr);
    EXPECT_EQ (skin.getTypeface ("_lug.stf"), nullptr);
}

// With a _missing_font.stf member present, any unknown typeface name gives that typeface instead.
TEST (SkinManager, UnknownTypefaceFallsBackToTheMissingFontMember)
{
    SkinManager skin;
    loadArchiveInto (skin, { { "_missing_font.stf", stfNamed ("Fallback") } });
    ASSERT_NE (skin.getTypeface ("_lug.stf"), nullptr);
    EXPECT_EQ (skin.getTypeface ("_lug.stf")->getName(), "Fallback");
}

// When two archives hold the same names, the first typeface stays, but the image from the second
// archive replaces the first.
TEST (SkinManager, SecondArchiveAddsBehindTheFirst)
{
    SkinManager skin;
    loadArchiveInto (skin, { { "shared.png", pngOf (juce::Colours::red) }, { "shared.stf", stfNamed ("First") } });
    loadArchiveInto (skin, { { "shared.png", pngOf (juce::Colours::green) }, { "shared.stf", stfNamed ("Second") } });

    EXPECT_EQ (skin.getTypeface ("shared.stf")->getName(), "First");
    EXPECT_TRUE (samePixels (getSkinImage ("shared.png"), juce::Colours::green));
}

// An archive with no members is refused with the same message as a bad description.
TEST (SkinManager, EmptyArchiveIsRefused)
{
    SkinManager skin;
    const auto result = loadArchiveInto (skin, {});
    EXPECT_EQ (result.getErrorMessage(), "Not a valid Skin file");
}

// Any TrueType conversion is written into the working folder, so the test switches to a fresh
// folder. A .stf file already there must be left unchanged, and the same load must not return a
// typeface for it.
TEST (SkinManager, TrueTypeMemberLeavesAnExistingTwinAlone)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folder.getFile().setAsCurrentWorkingDirectory();

    const auto twin = folder.getFile().getChildFile ("face.stf");
    twin.replaceWithText ("keep");

    SkinManager skin;
    loadArchiveInto (skin, { { "face.ttf", textOf ("not read") } });
    // The working folder is restored before the checks, so a failed assertion does not leave it
    // changed for later tests.
    previous.setAsCurrentWorkingDirectory();

    EXPECT_EQ (twin.loadFileAsString(), "keep");
    EXPECT_EQ (skin.getTypeface ("face.stf"), nullptr) << "a conversion is only picked up from a later archive";
    folder.getFile().deleteRecursively();
}

// Member names that climb out with .. or give an absolute path must produce no .stf file anywhere
// outside the working folder.
TEST (SkinManager, TrueTypeMemberNamedOutsideTheWorkingFolderIsPassedOver)
{
    juce::TemporaryFile root;
    const auto working = root.getFile().getChildFile ("work");
    ASSERT_TRUE (working.createDirectory());
    const auto previous = juce::File::getCurrentWorkingDirectory();
    working.setAsCurrentWorkingDirectory();

    const auto absolute = root.getFile().getChildFile ("absolute.ttf").getFullPathName();
    SkinManager skin;
    loadArchiveInto (skin, { { "../escape.ttf", textOf ("not read") },
                             { "fonts/../../climb.ttf", textOf ("not read") },
                             { absolute, textOf ("not read") } });
    previous.setAsCurrentWorkingDirectory();

    EXPECT_FALSE (root.getFile().getChildFile ("escape.stf").exists());
    EXPECT_FALSE (root.getFile().getChildFile ("climb.stf").exists());
    EXPECT_FALSE (root.getFile().getChildFile ("absolute.stf").exists());
    // The root must hold only the work folder, which shows that nothing was written beside it.
    EXPECT_EQ (root.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "only the folder";
    root.getFile().deleteRecursively();
}

// A skin unpacked as it is may hold a pipe or a link to a device under either name: JUCE's reading waits for ever on a
// pipe's open, and reads a device, which says it is empty, without end.
TEST (SkinManager, ADescriptionOrArchiveThatIsNoRegularFileIsNeverOpened)
{
    // Each step runs under a watchdog, so a load that blocks or never ends is reported instead of
    // hanging the test run.
    const test::TemporaryFolder folder;
    const auto description = folder.root.getChildFile ("look.xml");
    const auto archive = folder.root.getChildFile ("look.zip").getFullPathName().toStdString();

    SkinManager skin;
    // A valid description is loaded first, so each refused load below starts from an already
    // loaded skin.
    skin.loadFromXmlText (textOf ("<SKIN skinEngineVersion=\"2.0\" skin=\"a.zip\"/>"), 2.0);

    for (const auto* device : { "/dev/zero", "/dev/urandom" })
    {
        SCOPED_TRACE (device);
        test::StepWatchdog watchdog (std::string ("a description linked to ") + device);
        // The description path becomes a link to a device that reads endlessly. Loading it must
        // fail quickly with the usual message.
        test::makeLink (description.getFullPathName().toStdString(), device);
        EXPECT_EQ (skin.loadDocument (description).getErrorMessage(), "Not a valid Skin file");
        ASSERT_TRUE (description.deleteFile());
    }

    ASSERT_TRUE (description.replaceWithText ("<SKIN skinEngineVersion=\"2.0\" skin=\"look.zip\"/>"));
    test::makePipe (archive);
    {
        test::StepWatchdog watchdog ("an archive that is a pipe",
                                     [archive] { test::StepWatchdog::releasePipe (archive); });
        EXPECT_EQ (skin.loadDocument (description).getErrorMessage(), "Not a valid Skin file")
            << "read as a missing archive is";
        EXPECT_FALSE (watchdog.fired()) << "the open waited for a writer";
    }
}

// A description read from a file loads the archive it names from the folder beside it. Its
// typefaces become available.
TEST (SkinManager, ExternalDescriptionLoadsTheArchiveBesideIt)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto description = folder.getFile().getChildFile ("look.xml");
    description.replaceWithText ("<SKIN skinEngineVersion=\"2.0\" skin=\"look.zip\"/>");
    const auto archive = zipOf ({ { "external.stf", stfNamed ("External") } });
    folder.getFile().getChildFile ("look.zip").replaceWithData (archive.getData(), archive.getSize());

    SkinManager skin;
    skin.loadFromXmlText (textOf ("<SKIN skinEngineVersion=\"2.0\" skin=\"a.zip\"/>"), 2.0);
    EXPECT_TRUE (skin.loadDocument (description).wasOk());
    EXPECT_NE (skin.getTypeface ("external.stf"), nullptr);

    description.replaceWithText ("<SKIN skinEngineVersion=\"1.0\" skin=\"look.zip\"/>");
    // The version is shown as a number in the message, so "1.0" appears as 1.
    EXPECT_EQ (skin.loadDocument (description).getErrorMessage(), "Wrong Skin Engine Version; 1 != 2");
    folder.getFile().deleteRecursively();
}

TEST (SkinManager, NeverSavesAndHasNoTitle)
{
    SkinManager skin;
    EXPECT_EQ (skin.saveDocument (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("x.xml"))
                   .getErrorMessage(),
               "Couldn't create Skin file.");
    EXPECT_EQ (skin.getDocumentTitle(), "Unnamed");
    EXPECT_EQ (skin.getLastDocumentOpened(), juce::File());
}
} // namespace
} // namespace zr4
