/*
 * Decides on each click whether a drop-down shows its own popup or the shared preset chooser,
 * fills the chooser with the choices, and turns the chooser's change notifications into a choice
 * or a close. showChoices sets chooserOpen after handing the list over, closeChoiceWindow clears
 * it, and the destructor runs closeChoiceWindow before removing itself as the chooser's listener.
 */
#include "widgets/DropDownLargeList.h"

#include "model/LanguageStore.h"
#include "model/LanguageTexts.h"
#include "widgets/ApplicationServices.h"
#include "widgets/PresetListContent.h"

namespace zr4
{
LanguageStore* DropDownLargeList::defaultLanguageStore()
{
    // Never creates the store: a test or tool without one gets a title without its first part.
    return LanguageStore::getInstanceWithoutCreating();
}

DropDownLargeList::DropDownLargeList (const DropDownSpec& spec, const SkinManager* skin, const juce::Font* labelFont,
                                      const juce::Font* fieldFont, const juce::Font* italicFieldFont,
                                      LanguageStore* languageStore)
    : QAVDropDownEx (spec, skin, labelFont, fieldFont, italicFieldFont)
    , language (languageStore)
{
}

DropDownLargeList::~DropDownLargeList()
{
    closeChoiceWindow();

    // The chooser may still name this drop-down as its listener (hidden by someone other than closeList()).
    if (chooser != nullptr)
        chooser->removeChangeListener (this);
}

PresetListContent* DropDownLargeList::getChoiceWindow()
{
    // The lookup runs only while the SafePointer is null, that is before the first lookup or after
    // the chooser was deleted; otherwise the remembered chooser is returned.
    if (chooser == nullptr)
        if (auto* services = ApplicationServices::find())
            chooser = services->getPresetChooser();
    return chooser.getComponent();
}

bool DropDownLargeList::closeChoiceWindow()
{
    if (! chooserOpen)
        return false;

    // The flag is cleared before closeList, so a nested call made while the list closes returns
    // false instead of closing it again.
    chooserOpen = false;
    if (chooser != nullptr)
        chooser->closeList();
    return true;
}

juce::String DropDownLargeList::getChooserTitle() const
{
    juce::String first;
    if (language != nullptr)
        language->getText (PROMPT_TITLE_DROPDOWN_LARGE_LIST, first);
    // Without a language store the first part stays empty and the title starts with " : ".
    return first + " : " + getLabelText();
}

//==============================================================================
void DropDownLargeList::showChoices()
{
    const auto title = getChooserTitle();
    // With 39 choices and no Shift the popup opens; with 40 or more, or with Shift held, the
    // chooser is tried.
    if ((int) items.size() < largeListThreshold && ! juce::ModifierKeys::currentModifiers.isShiftDown())
    {
        QAVDropDownEx::showChoices();
        return;
    }

    auto* window = getChoiceWindow();
    if (window == nullptr)
    {
        QAVDropDownEx::showChoices();
        return;
    }

    juce::Array<ScrollableListItem> listItems;
    listItems.ensureStorageAllocated ((int) items.size());
    for (int i = 0; i < (int) items.size(); ++i)
    {
        const auto& item = items[(size_t) i];
        ScrollableListItem entry;
        entry.firstText = item.group;
        entry.secondText = item.name.trim();
        // The id is the zero-based index the chooser reports back; changeListenerCallback adds one
        // to get the choice passed to takeChoice.
        entry.id = i;
        entry.alternateFont = item.italic;
        entry.ownColourShown = item.ownColour;
        entry.ownColour = item.colour;
        listItems.add (entry);
    }

    window->setTitle (title);
    // Slot 0 keeps the chooser's default caption, slots 1 to 4 take chooserCaptions, and 5 and 6
    // are set empty so no earlier caption stays in them.
    window->bankButtonTable[0] = { 2, PresetListContent::defaultBankLabels[0] };
    for (size_t i = 0; i < chooserCaptions.size(); ++i)
        window->bankButtonTable[i + 1] = { 2, chooserCaptions[i] };
    window->bankButtonTable[5] = { 2, {} };
    window->bankButtonTable[6] = { 2, {} };
    window->getList().layoutMode = QavScrollableListCtrl::rowsThatFit;
    window->getList().layoutParameter = 1;

    window->showList (this, listItems, (std::uint16_t) currentIndex, PresetListContent::changeTo, chooserListKind,
                      chooserBankMode, chooserColourTags);
    chooserOpen = true;
}

void DropDownLargeList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (chooser == nullptr || source != static_cast<juce::ChangeBroadcaster*> (chooser.getComponent()))
        return;

    const auto result = chooser->getResult();
    if (result.code == 1)
    {
        // A number beyond the last choice is not taken, but the chooser still closes unless it is
        // pinned.
        if (result.number < items.size())
            takeChoice (result.number + 1);
        if (chooser != nullptr && ! chooser->pinned)
            closeChoiceWindow();
    }
    else if (result.code == 2)
    {
        // Code 2 closes the chooser without a choice and reports selectedEvent.
        closeChoiceWindow();
        setEventCode (selectedEvent);
    }
}
} // namespace zr4
