// The release notes and end-of-life notes the update check fetches as plain text: the bytes as text (refused
// unless UTF-8), the notice made from them, and the notes shown in a text editor as the information panel
// shows them.

#include "FuzzSupport.h"
#include "app/UpdateCheck.h"

#include <juce_gui_basics/juce_gui_basics.h>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zr4::fuzz::keepMessageManagerForTheRun();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zr4;

    UpdateFetchResult fetched;
    fetched.feedRead = true;
    fetched.notesLoaded = fuzz::webTextOf (data, size, fetched.notes);
    fetched.feed.hasReleaseNotes = fetched.feed.hasEolNotes = true;

    static juce::TextEditor notes;
    notes.setMultiLine (true);
    notes.setReadOnly (true);
    notes.setSize (400, 300);

    for (const bool newer : { true, false })
    {
        fetched.feed.version = newer ? UpdateVersion{ 9, 0, 0 } : UpdateVersion{ 1, 0, 0 };
        fetched.feed.endOfLife = ! newer;

        const auto notice = UpdateNotice::make (fetched, { 1, 0, 0 }, 3);
        notes.setText (notice.notes, false);
        notes.getTextValue().toString();
    }

    return 0;
}
