#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

namespace zr4
{
class BlockLibraryManager;

//==============================================================================
/**
    One block file dragged onto the effect editor. While it hovers, a dashed frame marks the component that takes
    it (the library drop-down); dropped, the file is read into the block library and its entry inserted when its
    effect type suits the grid's panel and the shown page's block, else refused with a warning that names the
    file. The library keeps a refused entry; a file it cannot read changes nothing and the warning says why.

    The editor hands over its drag-and-drop calls, repaints when the frame changes and paints the frame last.

    Thread: message thread.
*/
class BlockFileDrop final
{
public:
    /** Without a library nothing is read; without insertEntry a suitable file is only read. */
    BlockFileDrop (BlockLibraryManager* library, std::function<void (std::uint16_t entryIndex)> insertEntry);

    void setColour (juce::Colour frameColour) noexcept { colour = frameColour; }

    /** One file at a time, and only while the target is visible. */
    static bool isInterestedIn (const juce::StringArray& files, const juce::Component* target);

    /** The drag came in: the frame goes 2 pixels around a visible target, else off. True when it went on or off. */
    bool enter (const juce::Component* target);

    /** The drag left or ended: true when the frame was on. */
    bool exit();

    /** Reads the file into the library, then inserts its entry or says why not (panelMode as the grid's). */
    void drop (const juce::File& file, int panelMode, int pageType);

    void paint (juce::Graphics& g) const;

    bool isHighlighted() const noexcept { return highlighted; }
    juce::Rectangle<int> getArea() const noexcept { return area; }

    /** Why a block file does not suit the grid's panel mode and the page's block; empty when it does. */
    static juce::String dropRefusal (int panelMode, int pageType, int fileType);

private:
    BlockLibraryManager* library;
    std::function<void (std::uint16_t)> insertEntry;
    bool highlighted = false;
    juce::Rectangle<int> area;
    juce::Colour colour{ 0xffffff00 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockFileDrop)
};
} // namespace zr4
