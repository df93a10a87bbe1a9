#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace zr4
{
//==============================================================================
/**
    A file made new for writing, in a folder of the user's, where an archive unpacked as it is can leave anything
    under any name: a link to a file elsewhere (even one that does not exist yet), a named pipe, a folder.

    The name must be free. Whatever stands there, a link to nothing included, makes the open fail with EEXIST: it is
    never opened, written through or made (O_CREAT with O_EXCL, which follows no link). The caller picks another
    name. Once made, the file is written only through the descriptor that made it, never through its name again.

    What the stream is given goes through a buffer to the file, every byte (again after an interruption, on after a
    part taken, until the disk refuses with a reason); flush() puts it on the disk, as juce::FileOutputStream's does.
    The first failure is kept, with the system's reason, in getStatus(), and every write after it gives false.

    Thread: one thread at a time.
*/
class NewFileOutputStream final : public juce::OutputStream
{
public:
    /** Makes the file, with mode 0644 less the umask. Null, with error set to the system's errno, when it cannot be
        made: EEXIST when something stands under the name. */
    static std::unique_ptr<NewFileOutputStream> create (const juce::File& file, int& error);

    /** Flushes what is left and closes the file. */
    ~NewFileOutputStream() override;

    /** The first failure, with the system's reason ("No space left on device"); ok while there was none. */
    const juce::Result& getStatus() const noexcept { return status; }

    //==============================================================================
    // juce::OutputStream
    void flush() override;
    /** The stream only goes on from where it is: false for any other position. */
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override;

private:
    explicit NewFileOutputStream (int openDescriptor);

    bool writeOut (const char* bytes, size_t numBytes);

    const int descriptor;
    std::vector<char> buffer;
    juce::int64 position = 0;
    juce::Result status = juce::Result::ok();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewFileOutputStream)
};

/** Writes every byte to the descriptor, again after an interruption and on after a part taken. False, with whyNot
    set to the system's reason ("No space left on device"), when the rest was refused. */
bool writeEveryByte (int descriptor, const char* bytes, size_t numBytes, juce::String& whyNot);
} // namespace zr4
