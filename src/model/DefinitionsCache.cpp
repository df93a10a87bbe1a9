/*
 * Stores one device model's effect definitions in a cache file inside a given folder and reads
 * them back. Small little-endian readers pull each field, and countFits checks every count read
 * from the file against the bytes still unread before anything is built for it.
 * readDefinitionsCache fills a local array and swaps it into the model only after the whole file
 * has been read, so a damaged or short file leaves the model's definitions and firmware numbers as
 * they were; a file of another format is deleted. writeDefinitionsCache creates the folder when
 * needed and writes the same layout through writeFileAtomically with JUCE streams, which also
 * write little-endian.
 */
#include "model/DefinitionsCache.h"

#include "base/AtomicFileWrite.h"
#include "base/RegularFileRead.h"
#include "model/EffectManager.h"
#include "model/PromptService.h"
#include "model/StorageFolders.h"
#include "model/StoredBytes.h"

#include <cstring>
#include <memory>

namespace zr4
{
namespace
{
constexpr std::uint16_t cacheFormat = 1;

// The smallest records the file can hold: a count read from the file must fit in what is left of
// it before anything is made for it.
constexpr std::uint64_t smallestDefinition = 4 + 4;
// 26 bytes: the u16 id plus six four-byte fields, the last of them the label count, for a
// parameter with no labels.
constexpr std::uint64_t smallestParam = 2 + 4 + 4 + 4 + 4 + 4 + 4;
// A label is at least its length field, for an empty label.
constexpr std::uint64_t smallestLabel = 4;

bool readExactly (juce::InputStream& in, void* destination, int size)
{
    // A short read is a failure, so a truncated file never yields a half-filled value.
    return in.read (destination, size) == size;
}

bool readU16 (juce::InputStream& in, std::uint16_t& value)
{
    std::uint8_t bytes[2];

    if (! readExactly (in, bytes, 2))
        return false;

    value = juce::ByteOrder::littleEndianShort (bytes);
    return true;
}

bool readU32 (juce::InputStream& in, std::uint32_t& value)
{
    std::uint8_t bytes[4];

    if (! readExactly (in, bytes, 4))
        return false;

    value = juce::ByteOrder::littleEndianInt (bytes);
    return true;
}

bool readF32 (juce::InputStream& in, float& value)
{
    std::uint32_t bits;

    if (! readU32 (in, bits))
        return false;

    // Copies the bits rather than converting the number, the reverse of OutputStream::writeFloat
    // storing a float's bits as an int.
    std::memcpy (&value, &bits, sizeof (value));
    return true;
}

bool countFits (juce::InputStream& in, std::uint64_t count, std::uint64_t smallestRecord)
{
    const auto remaining = in.getNumBytesRemaining();
    // A stream that cannot tell its length (negative remaining) fails. A u32 count times at most
    // 26 cannot overflow 64 bits; 1000 parameters need 26000 bytes, so with 500 left the read
    // stops.
    return remaining >= 0 && count * smallestRecord <= (std::uint64_t) remaining;
}

juce::File cacheFile (const juce::String& folder, int modelCode)
{
    juce::String name;
    definitionsCacheFileName (modelCode, name);
    const auto directory = fileAtPath (folder);
    return directory != juce::File() ? directory.getChildFile (name) : juce::File();
}
} // namespace

void definitionsCacheFileName (int modelCode, juce::String& name)
{
    // Hex of the model code, padded to at least two digits: model 5 gives
    // "effectDefinitions_05.cache", model 300 "effectDefinitions_12c.cache".
    name =
        juce::String ("effectDefinitions") + "_" + juce::String::toHexString (modelCode).paddedLeft ('0', 2) + ".cache";
}

//==============================================================================
bool ParamDefinition::read (juce::InputStream& in)
{
    // Cleared first so a definition read twice keeps no labels from the earlier read.
    valueLabels.clear();

    std::uint16_t id = 0;
    std::uint32_t labelCount = 0;

    if (! (readU16 (in, id) && readU32 (in, kindWord) && readF32 (in, minimum) && readF32 (in, maximum) &&
           readF32 (in, scale) && readU32 (in, fifthWord) && readU32 (in, labelCount) &&
           countFits (in, labelCount, smallestLabel)))
        return false;

    // Stored as the unsigned bits of the signed id; write's writeShort puts back the same 16 bits.
    paramId = (std::int16_t) id;

    for (std::uint32_t i = 0; i < labelCount; ++i)
    {
        std::uint32_t length = 0;

        // The length is checked against the bytes left before a buffer of that size is made.
        if (! readU32 (in, length) || ! countFits (in, length, 1))
            return false;

        juce::MemoryBlock text (length);

        if (! readExactly (in, text.getData(), (int) length))
            return false;

        valueLabels.add (juce::String::fromUTF8 (static_cast<const char*> (text.getData()), (int) length));
    }

    return true;
}

bool ParamDefinition::write (juce::OutputStream& out) const
{
    auto written = out.writeShort (paramId) && out.writeInt ((int) kindWord) && out.writeFloat (minimum) &&
                   out.writeFloat (maximum) && out.writeFloat (scale) && out.writeInt ((int) fifthWord) &&
                   out.writeInt (valueLabels.size());

    for (int i = 0; written && i < valueLabels.size(); ++i)
    {
        const auto utf8 = valueLabels[i].toUTF8();
        // sizeInBytes counts the terminating null; only the text bytes are written, as read
        // expects.
        const auto length = utf8.sizeInBytes() - 1;
        written = out.writeInt ((int) length) && out.write (utf8.getAddress(), length);
    }

    return written;
}

bool EffectDefinition::read (juce::InputStream& in)
{
    clear();

    std::uint32_t type = 0, paramCount = 0;

    if (! (readU32 (in, type) && readU32 (in, paramCount) && countFits (in, paramCount, smallestParam)))
        return false;

    effectType = (std::uint16_t) type;

    for (std::uint32_t i = 0; i < paramCount; ++i)
    {
        auto param = std::make_unique<ParamDefinition>();

        if (! param->read (in))
            return false;

        params.add (param.release());
    }

    return true;
}

bool EffectDefinition::write (juce::OutputStream& out) const
{
    if (! (out.writeInt (effectType) && out.writeInt (params.size())))
        return false;

    for (auto* param : params)
        if (! param->write (out))
            return false;

    return true;
}

//==============================================================================
bool EffectManager::readDefinitionsCache (const juce::String& folder, int modelCode)
{
    const auto file = cacheFile (folder, modelCode);

    // A pipe or a device in the cache's place is never opened: it reads as no cache, and is left where it is.
    auto outcome = RegularFileOutcome::unreadable;
    const auto opened = openRegularFile (file, outcome);

    if (opened == nullptr)
        return false;

    auto& in = *opened;

    std::uint32_t major = 0, minor = 0, count = 0;
    std::uint16_t format = 0;

    // A file too short for its header reads as no cache and is left in place.
    if (! (readU32 (in, major) && readU32 (in, minor) && readU16 (in, format)))
        return false;

    // A cache of another format cannot be read; it is not ours to keep either, and the
    // definitions fetched from the unit will be cached anew.
    if (format != cacheFormat)
    {
        file.deleteFile();
        return false;
    }

    juce::OwnedArray<EffectDefinition> read;

    // No count, a zero count, or one with the top bit set reads as a cache of no definitions: the
    // swap below then empties the model's list.
    if (readU32 (in, count) && (std::int32_t) count > 0)
    {
        if (! countFits (in, count, smallestDefinition))
            return false;

        for (std::uint32_t i = 0; i < count; ++i)
        {
            auto definition = std::make_unique<EffectDefinition> (0);

            // A damaged cache changes nothing: the model keeps what it held, and what is
            // missing is fetched from the unit.
            if (! definition->read (in))
                return false;

            read.add (definition.release());
        }
    }

    // Reached only when every definition has been read; the header and the definitions are taken
    // over together.
    firmwareMajor = major;
    firmwareMinor = minor;
    cacheFormatVersion = format;
    // The model's former definitions move into read and are deleted when it goes out of scope.
    definitions.swapWith (read);
    return true;
}

bool EffectManager::writeDefinitionsCache (const juce::String& folder, int modelCode) const
{
    const auto directory = fileAtPath (folder);

    if (! directory.isDirectory())
    {
        // An empty File from fileAtPath means the folder is not a full path; that failure shows in
        // the same warning as a folder that could not be created.
        const auto created =
            directory == juce::File() ? juce::Result::fail ("Not a full path") : directory.createDirectory();

        if (created.failed())
        {
            PromptService::getInstance().showMessageAsync (juce::MessageBoxIconType::WarningIcon, "Effect Definitions",
                                                           "Unable to create default directory: " + folder + "\n" +
                                                               created.getErrorMessage());
            return false;
        }
    }

    const auto written = writeFileAtomically (cacheFile (folder, modelCode),
                                              [this] (juce::OutputStream& out)
                                              {
                                                  // A false from the writer goes back to
                                                  // writeFileAtomically; of the header, only the first
                                                  // field and the count are checked here.
                                                  if (! out.writeInt ((int) firmwareMajor))
                                                      return false;

                                                  out.writeInt ((int) firmwareMinor);
                                                  out.writeShort ((short) cacheFormatVersion);

                                                  if (! out.writeInt (definitions.size()))
                                                      return false;

                                                  for (auto* definition : definitions)
                                                      if (! definition->write (out))
                                                          return false;

                                                  return true;
                                              });

    return written.wasOk();
}
} // namespace zr4
