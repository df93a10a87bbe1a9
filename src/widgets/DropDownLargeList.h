#pragma once

#include "widgets/QAVDropDownEx.h"

#include <array>

namespace zr4
{
class LanguageStore;
class PresetListContent;

//==============================================================================
/**
    The drop-down every page uses: with 40 or more choices, or with Shift held, a click on the field opens the
    program's preset chooser filled with the choices (group and name per entry) instead of the popup. A choice
    there reports code 4 as the popup does; closing the chooser without a choice reports code 1.

    The chooser is the application's one PresetListContent, found through ApplicationServices::find(). It is not
    owned and may be deleted first (the main content deletes its panels in reverse order, the preset list after
    the effect editor), so it is held by SafePointer and looked up again when it is gone. Without one the
    ordinary popup is used.

    Owners call closeChoiceWindow() before they rebuild a page; the destructor closes the chooser when it is open
    for this drop-down.

    Thread: message thread; the chooser's result is read under the chooser's lock.
*/
class DropDownLargeList final : public QAVDropDownEx, public juce::ChangeListener
{
public:
    /** From 40 choices on the chooser replaces the popup. */
    static constexpr int largeListThreshold = 40;

    /** As QAVDropDownEx; language gives the chooser's title (the program's store when it exists, none in
        tests unless handed in). */
    DropDownLargeList (const DropDownSpec& spec, const SkinManager* skin, const juce::Font* labelFont = nullptr,
                       const juce::Font* fieldFont = nullptr, const juce::Font* italicFieldFont = nullptr,
                       LanguageStore* language = defaultLanguageStore());
    ~DropDownLargeList() override;

    /** The chooser: the one found before while it still exists, else the application's current one; null when
        there is none. */
    PresetListContent* getChoiceWindow();

    /** Closes the chooser when it is open for this drop-down: true then, false otherwise. */
    bool closeChoiceWindow();

    bool isChoiceWindowOpen() const noexcept { return chooserOpen; }

    /** The chooser's title: text 17 of the language store, " : " and the label text. */
    juce::String getChooserTitle() const;

    //==============================================================================
    void showChoices() override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    // Handed to the chooser unchanged.
    int chooserListKind = 0;
    int chooserBankMode = 0;
    juce::Array<std::uint16_t> chooserColourTags;
    std::array<juce::String, 4> chooserCaptions; // search slots 2 to 5

private:
    static LanguageStore* defaultLanguageStore();

    juce::Component::SafePointer<PresetListContent> chooser;
    LanguageStore* language;
    bool chooserOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropDownLargeList)
};
} // namespace zr4
