#pragma once

#include "panels/PlaceholderPanel.h"

namespace zr4
{
class MainAppWindow;

//==============================================================================
/**
    The preferences overlay as far as the shell needs it today: a hidden placeholder that command 1400 shows
    and the content hides. The preferences issue builds the dialog and its pages in place of this; the calls
    below are where the command and the tick reach it.

    Thread: message thread.
*/
class PreferencesDialogContent final : public PlaceholderPanel
{
public:
    explicit PreferencesDialogContent (MainAppWindow* window);

    /** Reloads the dialog's and its pages' values (command 1400, before it is shown). */
    void loadAllValues() {}

    /** The General page's port check marks and the Refresh page's buttons follow the link (every tick). */
    void refreshConnectionState (bool) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesDialogContent)
};
} // namespace zr4
