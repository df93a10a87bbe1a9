/*
 * Handles a block file dragged onto the effect editor. enter and exit keep the highlight state and
 * report whether it changed, so the editor knows when to repaint. drop reads the file through the
 * library, then either hands the new entry's index to the insert callback or shows a warning.
 * paint draws the frame only while highlighted, and dropRefusal decides which effect types a panel
 * mode takes.
 */
#include "panels/BlockFileDrop.h"

#include "link/BlockVocabulary.h"
#include "model/BlockLibraryManager.h"
#include "model/PromptService.h"
#include "panels/GridUnitContent.h"
#include "widgets/HighlightFrame.h"

#include <utility>

namespace zr4
{
namespace
{
const char* const dropTitle = "Block Libary Insert";
constexpr float frameAlpha = 0.75f;
} // namespace

BlockFileDrop::BlockFileDrop (BlockLibraryManager* blockLibrary, std::function<void (std::uint16_t)> insert)
    : library (blockLibrary)
    , insertEntry (std::move (insert))
{
}

juce::String BlockFileDrop::dropRefusal (int panelMode, int pageType, int fileType)
{
    switch (panelMode)
    {
    case GridUnitContent::modeEffects:
        // Accepts a type below the noise gate's or above the looper's, except the MIDI type; the
        // noise gate through the looper, and MIDI, are refused.
        return fileType < effectTypeInputNoiseGate || (fileType > effectTypeLooper && fileType != effectTypeMidi)
                   ? juce::String()
                   : "Block file is not a routable effect block.";
    case GridUnitContent::modeControllers:
        return fileType == effectTypeControllers ? juce::String() : "Block file is not a Controller block.";
    case GridUnitContent::modeGateOut:
        // Only the noise gate and output pages restrict the file; any other page in this mode
        // takes every type.
        if (pageType == effectTypeInputNoiseGate && fileType != pageType)
            return "Block file is not a NoiseGate block.";
        if (pageType == effectTypeOutputMixer && fileType != pageType)
            return "Block file is not a Output block.";
        return {};
    case GridUnitContent::modeLooper:
        return fileType == effectTypeLooper ? juce::String() : "Block file is not a Looper block.";
    default:
        return {};
    }
}

bool BlockFileDrop::isInterestedIn (const juce::StringArray& files, const juce::Component* target)
{
    return files.size() == 1 && target != nullptr && target->isVisible();
}

bool BlockFileDrop::enter (const juce::Component* target)
{
    const bool wasOn = highlighted;
    highlighted = target != nullptr && target->isVisible();
    area = highlighted ? target->getBounds().expanded (2) : juce::Rectangle<int>();
    return highlighted != wasOn;
}

bool BlockFileDrop::exit()
{
    // std::exchange returns the previous state and clears it, so a second exit in a row reports
    // false.
    return std::exchange (highlighted, false);
}

void BlockFileDrop::drop (const juce::File& file, int panelMode, int pageType)
{
    if (library == nullptr)
        return;

    int code = BlockLibraryEntry::readOk;
    juce::String message;
    const auto index = library->loadBlockFile (file, code, message);
    // An index of 0, or a read code other than readOk, means nothing usable was added; the
    // library's message says why.
    if (index == 0 || code != BlockLibraryEntry::readOk)
    {
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, dropTitle, message);
        return;
    }

    const auto* entry = library->findEntryByIndex (index);
    // An entry that cannot be found gives no refusal, so its index is still inserted.
    const auto refusal = entry != nullptr ? dropRefusal (panelMode, pageType, (int) entry->effectType) : juce::String();
    if (refusal.isNotEmpty())
        PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, dropTitle,
                                                       file.getFullPathName() + ": " + refusal);
    else if (insertEntry != nullptr)
        insertEntry (index);
}

void BlockFileDrop::paint (juce::Graphics& g) const
{
    if (! highlighted)
        return;

    g.setOpacity (frameAlpha);
    drawDashedRect (g, area, colour, 2.0f);
}
} // namespace zr4
