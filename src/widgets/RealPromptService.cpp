#include "widgets/JucePromptService.h"

// Compiled into every program that links the widget kit (an interface source of zr4_gui) rather than into the
// library, where nothing would pull it in: from the program's start, prompts that nobody overrides show windows.
namespace
{
const bool realPromptsInstalled = []
{
    zr4::PromptService::setRealService (zr4::JucePromptService::real);
    return true;
}();
} // namespace
