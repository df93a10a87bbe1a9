#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
//==============================================================================
/**
    What a panel asks of the main window's content that holds it: whether an overlay dialog is open, closing every
    one of them, a short notice at the top of the window, and the place of the progress bar of long requests (the
    preset manager moves it into its status line while open). The content (Zr4ContentComponent) implements it and
    owns what it answers for; a panel finds it among its parents and, outside the content (tests), leaves those
    parts out. Thread: message thread only.
*/
class ContentPort
{
public:
    virtual ~ContentPort() = default;

    /** An overlay dialog is open: the preset list, the modifier dialog, the preferences, the tuner, the
        block-library name dialog, the preset manager, the sequencer or the disk browser. */
    virtual bool isDialogVisible() const = 0;

    /** Closes every open overlay as its own Close does (the exchange window too). */
    virtual void closeVisibleDialogs() = 0;

    /** A short notice at the top centre; a negative time takes the skin's pop time. */
    virtual void showBubbleMessage (const juce::String& text, int timeMs) = 0;

    /** The progress bar's place at the design size, and moving it there (scaled to the content's size). */
    virtual const juce::Rectangle<int>& getProgressBarDesignBounds() const noexcept = 0;
    virtual void setProgressBarBounds (const juce::Rectangle<int>& designArea) = 0;
};
} // namespace zr4
