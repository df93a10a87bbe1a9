#include "library/VyrChangeWindow.h"

#include "model/Zr4GlobalConfiguration.h"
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
    setVisible (true);
    toFront (true);
}

void VyrChangeWindow::closeButtonPressed()
{
    if (settings != nullptr)
        settings->vyrchangeWindowState = getWindowStateAsString();
    panel.closeDialog();
    setVisible (false);
}
} // namespace zr4
