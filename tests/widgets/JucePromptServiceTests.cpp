#include "model/PromptService.h"
#include "skin/QavLookAndFeel.h"
#include "support/TemporaryFolder.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zr4
{
namespace
{
// The real service (the widget kit names it to the model's interface) on a display: a pressed button reaches the
// callback as its index.
TEST (JucePromptService, AsyncQuestionAnswersWithTheButtonIndex)
{
    int chosen = -5;
    PromptService::getInstance().askButtonsAsync (juce::MessageBoxIconType::QuestionIcon, "Save Preset",
                                                  "Save changes?", { "Save", "Discard", "Cancel" },
                                                  [&] (int c) { chosen = c; });

    // No window of the program shows here: the question waits for the messages already waiting.
    test::runMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; });
    auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (alert, nullptr);
    juce::Button* discard = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == "Discard")
            discard = b;
    ASSERT_NE (discard, nullptr);

    discard->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (chosen, 1);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

// The program starting: a folder it cannot make is told before its window is made. Shown at once, the alert stood
// behind the window that came next, which it kept from clicks and keys, with nothing to be seen.
TEST (JucePromptService, AnAlertAskedForBeforeTheProgramsWindowOpensInFrontOfIt)
{
    ASSERT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    bool closed = false;
    PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Preset Templates",
                                                   "Unable to create Templates directory: /media/stick/templates", "OK",
                                                   [&] { closed = true; });
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "shown with no window to stand before";

    juce::DocumentWindow window ("ZR4-Edit", juce::Colours::black, juce::DocumentWindow::allButtons);
    window.centreWithSize (800, 500);
    window.setVisible (true);

    ASSERT_TRUE (test::runMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
    auto* alert = juce::Component::getCurrentlyModalComponent();
    ASSERT_TRUE (alert->isOnDesktop());

    // The desktop lists its windows from the back to the front.
    auto& desktop = juce::Desktop::getInstance();
    int alertAt = -1, windowAt = -1;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        if (desktop.getComponent (i) == alert)
            alertAt = i;
        if (desktop.getComponent (i) == &window)
            windowAt = i;
    }
    EXPECT_GT (alertAt, windowAt) << "the alert is not in front of the window";
    EXPECT_NEAR (alert->getScreenBounds().getCentreX(), window.getScreenBounds().getCentreX(), 1);
    EXPECT_NEAR (alert->getScreenBounds().getCentreY(), window.getScreenBounds().getCentreY(), 1);

    alert->exitModalState (0);
    test::runMessagesUntil ([&] { return closed; });
    EXPECT_TRUE (closed);
}

//==============================================================================
// Questions, messages and dialogs open wholly on the display, centred on the program's window, drawn at its scale:
// also when the window is not the active one, as after the chooser that an export's overwrite question follows.

enum class Opens
{
    question,
    message,
    dialog,
    largeDialog
};

enum class Lands
{
    centred,
    /** The window stands too far off the display for a box centred on it to stay on it. */
    onTheDisplay,
    /** The box is too big for the display at the scale asked for, and is drawn as big as fits. */
    centredSmaller
};

struct PlacementCase
{
    const char* what;
    Opens opens;
    double scale;
    /** The program's window: its size, and where its centre stands from the centre of the display's user area. */
    juce::Point<int> windowSize, offCentre;
    /** A chooser asked from the window has just closed: no window is active. */
    bool afterChooser;
    Lands lands;
};

// The main window at the design size is about 1026 x 677 with its frame, twice that at 2x.
const PlacementCase placementCases[] = {
    { "question at 1x", Opens::question, 1.0, { 1026, 677 }, { -60, -40 }, true, Lands::centred },
    { "message at 1x", Opens::message, 1.0, { 1026, 677 }, { -60, -40 }, true, Lands::centred },
    { "question at 2x", Opens::question, 2.0, { 2050, 1300 }, { 40, 30 }, true, Lands::centred },
    { "message at 2x", Opens::message, 2.0, { 2050, 1300 }, { 40, 30 }, true, Lands::centred },
    { "question at 2x, the window active", Opens::question, 2.0, { 2050, 1300 }, { 40, 30 }, false, Lands::centred },
    { "question at 1.5x", Opens::question, 1.5, { 1538, 1000 }, { -30, 20 }, true, Lands::centred },
    { "question at 2x, the window dragged mostly off the display",
      Opens::question,
      2.0,
      { 2050, 1300 },
      { 1400, 900 },
      true,
      Lands::onTheDisplay },
    { "dialog at 2x, no window named", Opens::dialog, 2.0, { 2050, 1300 }, { 40, 30 }, true, Lands::centred },
    { "dialog too big for the display at 2x",
      Opens::largeDialog,
      2.0,
      { 2050, 1300 },
      { 0, 0 },
      true,
      Lands::centredSmaller },
};

/** The program's look at a scale, the default while it lives. */
struct ScaledLook
{
    explicit ScaledLook (double scale)
    {
        lookAndFeel.scaleFactor = scale;
        juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
    }

    ~ScaledLook() { juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr); }

    QavLookAndFeel lookAndFeel;
};

/** A chooser takes the keys from the program's window, and closes. */
void aChooserOpensAndCloses()
{
    juce::DocumentWindow chooser ("Export Preset", juce::Colours::grey, 0);
    chooser.setSize (600, 400);
    chooser.setVisible (true);
}

/** The open question, message or dialog: the modal window. */
juce::Component* openBox()
{
    auto* box = juce::Component::getCurrentlyModalComponent();
    return box != nullptr && box->isOnDesktop() ? box : nullptr;
}

TEST (JucePromptService, QuestionsMessagesAndDialogsOpenCentredOnTheWindowAndWhollyOnTheDisplay)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    if (area.getWidth() < 1200 || area.getHeight() < 900)
        GTEST_SKIP() << "the display is smaller than the one these windows stand for";

    for (const auto& c : placementCases)
    {
        SCOPED_TRACE (c.what);
        const ScaledLook look (c.scale);

        juce::DocumentWindow window ("ZR4-Edit", juce::Colours::black, juce::DocumentWindow::allButtons);
        window.setBounds (
            juce::Rectangle<int> (c.windowSize.x, c.windowSize.y).withCentre (area.getCentre() + c.offCentre));
        window.setVisible (true);
        if (c.afterChooser)
            aChooserOpensAndCloses();

        juce::Component dialogContent;
        // The generic dialog's size; a long line of text widens it.
        if (c.opens == Opens::largeDialog)
            dialogContent.setSize (700, 450);
        else
            dialogContent.setSize (390, 245);
        auto& prompts = PromptService::getInstance();
        switch (c.opens)
        {
        case Opens::question:
            prompts.askButtonsAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                                     "A file named \"CLEAN CHORUS.syx\" already exists. Replace it?",
                                     { "Replace", "Cancel" }, {});
            break;
        case Opens::message:
            prompts.showMessageAsync (juce::MessageBoxIconType::WarningIcon, "ZR4-Edit",
                                      "The file could not be written.");
            break;
        case Opens::dialog:
        case Opens::largeDialog:
            prompts.showDialogAsync (dialogContent, "About ZR4-Edit", juce::Colours::lightgrey, nullptr, {});
            break;
        }

        auto* box = openBox();
        ASSERT_NE (box, nullptr);
        const auto bounds = box->getScreenBounds();
        const auto windowCentre = window.getScreenBounds().getCentre();
        const auto atScale = juce::roundToInt (box->getWidth() * c.scale);

        EXPECT_TRUE (area.contains (bounds)) << bounds.toString() << " is not wholly within " << area.toString();
        if (c.lands != Lands::onTheDisplay)
        {
            EXPECT_NEAR (bounds.getCentreX(), windowCentre.x, 1) << bounds.toString();
            EXPECT_NEAR (bounds.getCentreY(), windowCentre.y, 1) << bounds.toString();
        }
        if (c.lands == Lands::centredSmaller)
            EXPECT_LT (bounds.getWidth(), atScale);
        else
            EXPECT_NEAR (bounds.getWidth(), atScale, 1) << "not drawn at the window's scale";

        if (c.opens == Opens::dialog || c.opens == Opens::largeDialog)
            prompts.closeDialog (dialogContent, 0);
        else
            box->exitModalState (0);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (openBox(), nullptr);
    }
}

//==============================================================================
// The chooser to save a file that the framework draws itself where the desktop has none of its own, typed into
// through its window's peer as the window system delivers keys, in the order the window manager's focus news may
// come: the name typed at once, then Return, is the file chosen.

/** The program's window behind the chooser, with the panel that had the keys when the chooser was asked for. */
struct ProgramWindow
{
    ProgramWindow()
    {
        panel.setWantsKeyboardFocus (true);
        window.addAndMakeVisible (panel);
        window.setBounds (100, 100, 400, 300);
        panel.setBounds (window.getLocalBounds());
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window.setVisible (true);
        panel.grabKeyboardFocus();
    }

    juce::ComponentPeer& peer() { return *window.getPeer(); }

    juce::Component window, panel;
};

struct SaveFolder : public test::TemporaryFolder
{
    explicit SaveFolder (bool holdsTheProposedFile = false)
        : TemporaryFolder ("zr4-save-chooser")
    {
        if (holdsTheProposedFile)
            root.getChildFile (proposedName).replaceWithText ("F0 F7");
    }

    PromptService::FileRequest request() const
    {
        PromptService::FileRequest r;
        r.mode = PromptService::FileMode::save;
        r.title = "Export Preset";
        r.initialFile = root.getChildFile (proposedName);
        r.patterns = "*.syx";
        return r;
    }

    const juce::String proposedName{ "CLEAN CHORUS.syx" };
};

juce::FileListComponent* findFileList (juce::Component& c)
{
    if (auto* list = dynamic_cast<juce::FileListComponent*> (&c))
        return list;
    for (auto* child : c.getChildren())
        if (auto* list = findFileList (*child))
            return list;
    return nullptr;
}

/** Lets the chooser's folder scan end and the list show what it found (another thread scans). */
void letTheListShowTheFolder (juce::Component& chooser)
{
    auto* list = findFileList (chooser);
    ASSERT_NE (list, nullptr);
    test::runMessagesUntil ([list] { return list->getViewport()->getViewedComponent()->getHeight() > 0; }, 500);
    ASSERT_GT (list->getViewport()->getViewedComponent()->getHeight(), 0) << "the folder's scan never ended";
}

struct FocusNews
{
    const char* what;
    bool proposedFileExists;
    /** Before the chooser is asked for. */
    std::function<void (ProgramWindow&)> before;
    /** Between the first part of the name and the rest. */
    std::function<void (ProgramWindow&, juce::Component& chooser)> halfway;
};

const FocusNews focusNews[] = {
    { "the keys come before any news of the focus", false, {}, {} },
    { "the chooser's window hears that it has the focus only halfway through the name",
      false,
      {},
      [] (ProgramWindow&, juce::Component& chooser) { chooser.getPeer()->handleFocusGain(); } },
    { "the chooser's window loses the focus and gets it back halfway through the name",
      false,
      {},
      [] (ProgramWindow&, juce::Component& chooser)
      {
          chooser.getPeer()->handleFocusLoss();
          chooser.getPeer()->handleFocusGain();
      } },
    // The program's window gets the keys back from the menu the chooser was asked from after the chooser opened,
    // and hands them to the panel it had given them to.
    { "the program's window gets the keys back from a menu halfway through the name", false,
      [] (ProgramWindow& program) { program.peer().handleFocusLoss(); },
      [] (ProgramWindow& program, juce::Component&) { program.peer().handleFocusGain(); } },
    // The list selects the proposed file once its scan finds it, which writes that name into the field.
    { "the folder holds the proposed file, and its scan ends halfway through the name",
      true,
      {},
      [] (ProgramWindow&, juce::Component& chooser) { letTheListShowTheFolder (chooser); } },
};

const juce::String typedFirst ("My"), typedRest (" Tone");

/** Types the name into the chooser's window as the window system delivers keys, with the row's news halfway, then
    Return. No message loop runs but where the row needs one, so that another test's window on the same display
    cannot take the keys meanwhile. */
void typeNameAndReturn (const FocusNews& news, ProgramWindow& program, juce::Component& chooser)
{
    auto* peer = chooser.getPeer();
    ASSERT_NE (peer, nullptr);
    for (auto c : typedFirst)
        peer->handleKeyPress (juce::KeyPress (c, {}, c));
    if (news.halfway)
        news.halfway (program, chooser);
    for (auto c : typedRest)
        peer->handleKeyPress (juce::KeyPress (c, {}, c));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
}

/** The open chooser's window: the framework's own chooser is the modal component. */
juce::Component* openChooser()
{
    auto* chooser = juce::Component::getCurrentlyModalComponent();
    return chooser != nullptr && chooser->isOnDesktop() ? chooser : nullptr;
}

void closeAfterMessages (std::shared_ptr<bool> leftOpen, juce::Component::SafePointer<juce::Component> chooser,
                         int messagesLeft)
{
    juce::MessageManager::callAsync (
        [leftOpen, chooser, messagesLeft]
        {
            if (chooser == nullptr || ! chooser->isCurrentlyModal (false))
                return;
            if (messagesLeft > 0)
                return closeAfterMessages (leftOpen, chooser, messagesLeft - 1);
            *leftOpen = true;
            chooser->exitModalState (0);
        });
}

/** Closes the chooser if the keys left it open once the messages they posted have run, so a failure shows as a
    cancelled choice rather than a wait that never ends; the flag tells that it had to. */
std::shared_ptr<bool> closeIfLeftOpen (juce::Component& chooser)
{
    auto leftOpen = std::make_shared<bool> (false);
    closeAfterMessages (leftOpen, &chooser, 20);
    return leftOpen;
}

bool aChooserIsOnTheScreen()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)) != nullptr)
            return true;
    return false;
}

/** A save asked for without waiting: the chooser opens at once, and its answer comes through the message loop. */
struct AsyncSave
{
    explicit AsyncSave (const SaveFolder& save)
    {
        PromptService::getInstance().chooseFileAsync (save.request(),
                                                      [this] (const juce::File& f)
                                                      {
                                                          answered = true;
                                                          answeredWithTheChooserUp = aChooserIsOnTheScreen();
                                                          chosen = f;
                                                      });
    }

    void waitForTheAnswer()
    {
        test::runMessagesUntil ([this] { return answered; }, 500);
    }

    bool answered = false;
    bool answeredWithTheChooserUp = false;
    juce::File chosen{ "/not/answered" };
};

class JucePromptServiceSave : public testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "the desktop's own chooser is used here";
    }
};

TEST_F (JucePromptServiceSave, TheNameTypedAsSoonAsTheModalChooserOpensIsTheFileChosen)
{
    for (const auto& news : focusNews)
    {
        SCOPED_TRACE (news.what);
        SaveFolder save (news.proposedFileExists);
        ProgramWindow program;
        if (news.before)
            news.before (program);

        std::shared_ptr<bool> leftOpen;
        juce::MessageManager::callAsync (
            [&]
            {
                if (auto* chooser = openChooser())
                {
                    typeNameAndReturn (news, program, *chooser);
                    leftOpen = closeIfLeftOpen (*chooser);
                }
            });
        const auto chosen = PromptService::getInstance().chooseFile (save.request());

        ASSERT_NE (leftOpen, nullptr) << "no chooser of the framework's own opened";
        EXPECT_FALSE (*leftOpen) << "Return did not close the chooser";
        EXPECT_EQ (chosen.getFullPathName(), save.root.getChildFile (typedFirst + typedRest).getFullPathName())
            << "the typed name, not the proposed one";
        if (! news.before) // a menu had the keys: there is no panel to give them back to
        {
            EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &program.panel)
                << "the keys go back to the panel that had them";
        }
    }
}

TEST_F (JucePromptServiceSave, TheNameTypedAsSoonAsTheAsyncChooserOpensIsTheFileChosen)
{
    for (const auto& news : focusNews)
    {
        SCOPED_TRACE (news.what);
        SaveFolder save (news.proposedFileExists);
        ProgramWindow program;
        if (news.before)
            news.before (program);

        AsyncSave saving (save);
        auto* chooser = openChooser();
        ASSERT_NE (chooser, nullptr) << "no chooser of the framework's own opened";
        // No message loop has run since it opened: the keys are the name field's already, not the window's.
        auto* field = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
        ASSERT_NE (field, nullptr) << "the keys are not in a text field";
        EXPECT_TRUE (chooser->isParentOf (field));
        EXPECT_EQ (field->getHighlightedText(), save.proposedName) << "the proposed name is selected";
        typeNameAndReturn (news, program, *chooser);

        const auto leftOpen = closeIfLeftOpen (*chooser);
        saving.waitForTheAnswer();
        EXPECT_TRUE (saving.answered);
        EXPECT_FALSE (*leftOpen) << "Return did not close the chooser";
        EXPECT_EQ (saving.chosen.getFullPathName(), save.root.getChildFile (typedFirst + typedRest).getFullPathName())
            << "the typed name, not the proposed one";
        EXPECT_EQ (openChooser(), nullptr);
        // The answer may write a file for a while: the chooser must not stand on the program's window meanwhile.
        EXPECT_FALSE (saving.answeredWithTheChooserUp) << "answered before the chooser left the screen";
    }
}

// A window manager shows a new window in its own time, later still on a loaded machine: until then the program's
// window keeps the keys, and the chooser's name field cannot take them.
TEST_F (JucePromptServiceSave, ANameTypedBeforeTheChoosersWindowHasTheKeysReplacesTheProposedOne)
{
    SaveFolder save;
    ProgramWindow program;
    AsyncSave saving (save);
    auto* chooser = openChooser();
    ASSERT_NE (chooser, nullptr);
    auto* field = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
    ASSERT_NE (field, nullptr);

    // Not shown yet: the field never had the keys, so its proposed name was never selected.
    field->setWantsKeyboardFocus (false);
    program.panel.grabKeyboardFocus();
    field->setCaretPosition (field->getTotalNumChars());

    for (auto c : typedFirst + typedRest)
        program.peer().handleKeyPress (juce::KeyPress (c, {}, c));
    program.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));

    const auto leftOpen = closeIfLeftOpen (*chooser);
    saving.waitForTheAnswer();
    EXPECT_TRUE (saving.answered);
    EXPECT_FALSE (*leftOpen) << "Return did not close the chooser";
    EXPECT_EQ (saving.chosen.getFullPathName(), save.root.getChildFile (typedFirst + typedRest).getFullPathName())
        << "the typed name, not one after the proposed name";
}

// The name field has the keys, so Escape there must still close the chooser as it closes the framework's.
TEST_F (JucePromptServiceSave, EscapeInTheNameFieldCancelsTheChooser)
{
    SaveFolder save;
    ProgramWindow program;
    AsyncSave saving (save);
    auto* chooser = openChooser();
    ASSERT_NE (chooser, nullptr);
    chooser->getPeer()->handleKeyPress (juce::KeyPress ('M', {}, 'M'));
    chooser->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));

    const auto leftOpen = closeIfLeftOpen (*chooser);
    saving.waitForTheAnswer();
    EXPECT_TRUE (saving.answered);
    EXPECT_FALSE (*leftOpen) << "Escape did not close the chooser";
    EXPECT_EQ (saving.chosen.getFullPathName(), juce::String());
}
} // namespace
} // namespace zr4
