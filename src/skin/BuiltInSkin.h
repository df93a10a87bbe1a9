#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zr4
{
class SkinManager;

/** The skin archive the program carries inside itself. */
struct BuiltInSkin
{
    /** The engine version the program's skin readers are written for. */
    static constexpr double engineVersion = 2.0;

    /** A ZIP reader over the embedded archive. */
    static std::unique_ptr<juce::ZipFile> openArchive();

    /** Reads "__components.xml" from the archive into the store, then, only when that is accepted, every image
        and typeface. The result tells why it failed; the caller shows the user its own message. */
    static juce::Result load (SkinManager& skin);
};
} // namespace zr4
