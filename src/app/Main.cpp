#include "app/ProductInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
namespace
{
// Design size of the main window; the content scales with the width.
constexpr int designWidth = 1024;
constexpr int designHeight = 647;

class MainWindow final : public juce::DocumentWindow
{
public:
    MainWindow()
        : juce::DocumentWindow (ProductInfo::productName, juce::Colour (0xff16181c), juce::DocumentWindow::allButtons)
    {
        setResizable (true, true);
        centreWithSize (designWidth, designHeight);
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

class Application final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return ProductInfo::productName; }
    const juce::String getApplicationVersion() override { return ProductInfo::versionText(); }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override { window = std::make_unique<MainWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<MainWindow> window;
};
} // namespace
} // namespace zr4

START_JUCE_APPLICATION (zr4::Application)
