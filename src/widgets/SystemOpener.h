#pragma once

#include <juce_core/juce_core.h>

namespace zr4
{
//==============================================================================
/**
    The one way the program hands a file or folder to the desktop: opening it in the program the system
    associates with it (a folder in the file manager, a PDF in its viewer, an installer run), or showing it
    selected in its folder. The snapshot folder and release-notes commands, the disk browser's "Show in
    folder", the block library's folder and the update check's installer all go through getInstance().

    Tests put a recording opener in place with ScopedOverride, so that nothing starts on the test machine and
    the test can see what would have been opened.

    Failure: open() returns false when the system could not start anything for the file; reveal() reports
    nothing (the system's file manager says what it could not show).

    Thread: message thread.
*/
class SystemOpener
{
public:
    virtual ~SystemOpener() = default;

    /** The installed override when there is one, else the opener that asks the system. */
    static SystemOpener& getInstance();

    /** Puts another opener in place of the real one for its own lifetime (tests). */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (SystemOpener& replacement);
        ~ScopedOverride();

    private:
        SystemOpener* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

    /** Opens the file or folder as the desktop would on a double click (juce::File::startAsProcess). */
    virtual bool open (const juce::File& file);

    /** Shows the file selected in its folder, or the folder itself (juce::File::revealToUser). */
    virtual void reveal (const juce::File& file);
};
} // namespace zr4
