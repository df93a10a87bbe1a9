#include "library/VyrChangeWindow.h"

#include "model/Zr4GlobalConfiguration.h"
#include "skin/QavLookAndFeel.h"
#include "widgets/QAVDrawableButton.h"

namespace zr4
{
VyrChangeWindow::VyrChangeWindow (const VyrChangeDlg::Services& services)
    : juce::DocumentWindow ("Vyr-Change", juce::Colours::darkgrey, juce::DocumentWindow::closeButton, false)
    , panel (services)
    , settings (services.settings)
{
    setUsingNativeTitleBar (false);
    setResizable (false, false);

    // The window's own close button replaces the panel's.
    if (auto* close = panel.findWidget ("closeSmallX"))
    {
        close->setVisible (false);
        close->setAlpha (0.0f);
    }

    setContentNonOwned (&panel, true);
    constrainer.setSizeLimits (getWidth(), getHeight(), getWidth(), getHeight());
    setConstrainer (&constrainer);

    if (settings != nullptr && settings->vyrchangeWindowState.isNotEmpty())
        restoreWindowStateFromString (settings->vyrchangeWindowState);
    else
        centreWithSize (getWidth(), getHeight());
}

VyrChangeWindow::~VyrChangeWindow()
{
    clearContentComponent();
}

void VyrChangeWindow::setVisible (bool shouldBeVisible)
{
    // On the desktop only while it shows: a window there keeps a timer at the display's rate, hidden or not.
    if (shouldBeVisible && ! isOnDesktop())
        addToDesktop();

    juce::DocumentWindow::setVisible (shouldBeVisible);

    if (! shouldBeVisible && isOnDesktop())
        removeFromDesktop();
}

void VyrChangeWindow::setDeviceConnected (bool isConnected)
{
    if (connected == 1 && ! isConnected)
    {
        panel.linkDropped();
        if (isVisible())
            closeButtonPressed();
    }
    connected = isConnected ? 1 : 0;
}

void VyrChangeWindow::setConnectedUnit (const FirmwareVersionInfo& version, std::uint8_t model, int displayOffset)
{
    connectedModel = model;
    panel.setConnectedUnit (version, model, displayOffset);
    followContentScale();
    setVisible (true);
    toFront (true);

    // What the searches warned of is said once the window stands, so that the box opens centred on it rather
    // than on the main window behind.
    panel.reportWarning();
}

float VyrChangeWindow::getDesktopScaleFactor() const
{
    return contentScale * juce::Desktop::getInstance().getGlobalScaleFactor();
}

void VyrChangeWindow::followContentScale()
{
    auto* look = QavLookAndFeel::getDefault();
    const auto wanted = look != nullptr ? (float) juce::jmax (0.1, look->scaleFactor) : 1.0f;
    if (juce::approximatelyEqual (wanted, contentScale) || isVisible())
        return;

    // The window keeps its size in design pixels and is drawn at the main window's scale; a window's peer takes a
    // new scale only when it is made again, and the old place may not fit the screen at the new size.
    contentScale = wanted;
    if (isOnDesktop())
    {
        removeFromDesktop();
        addToDesktop();
    }
    centreAroundComponent (nullptr, getWidth(), getHeight());
}

void VyrChangeWindow::closeButtonPressed()
{
    if (settings != nullptr)
        settings->vyrchangeWindowState = getWindowStateAsString();
    panel.closeDialog();
    setVisible (false);
}
} // namespace zr4
