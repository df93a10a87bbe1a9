#include "model/PromptService.h"

namespace zr4
{
namespace
{
class AlertWindowPrompts final : public PromptService
{
public:
    void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message) override
    {
        juce::AlertWindow::showMessageBoxAsync (icon, title, message);
    }
};

PromptService*& installed()
{
    static PromptService* service = nullptr;
    return service;
}
} // namespace

PromptService& PromptService::current()
{
    static AlertWindowPrompts alertWindows;

    if (auto* service = installed())
        return *service;

    return alertWindows;
}

void PromptService::install (PromptService* service)
{
    installed() = service;
}
} // namespace zr4
