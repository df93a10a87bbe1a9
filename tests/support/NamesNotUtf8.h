#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zr4::test
{
/**
    A folder's worth of names that are not UTF-8, as an archive unpacked as it is leaves them, beside ordinary ones,
    all holding the same bytes. Unpatched, JUCE wrote past a String's buffer for the overlong pairs, took C0 80, a lone
    80 and E0 20 for the end of a name, and read E9 20 as a tab. A listing must show the ordinary names only.

    The entries are written and removed by their bytes: JUCE cannot name them, so its own removal leaves them.
*/
class FolderOfNamesNotUtf8
{
public:
    /** Writes into folder (made when missing) each name that is not UTF-8 with the ending added, a folder of such a
        name holding "inner" + ending, and beside them the ordinary ones (ordinaryFiles). */
    FolderOfNamesNotUtf8 (const juce::File& folder, const std::string& ending, const std::vector<std::uint8_t>& bytes)
        : root (folder.getFullPathName().toStdString())
    {
        std::filesystem::create_directories (root);

        std::string overlong;
        for (int i = 0; i < 40; ++i)
            overlong += "\xc1\x81"; // 'A' in two bytes

        for (const auto& name :
             { overlong, std::string ("zero\xc0\x80"), std::string ("lone\x80"), std::string ("surrogate\xed\xa0\x80"),
               std::string ("caf\xe9 lead"), std::string ("\xe0 space") })
            write (name + ending, bytes);

        const std::string latin1Folder = "d\xe0 presets";
        std::filesystem::create_directory (root / latin1Folder);
        made.push_back (root / latin1Folder);
        write (latin1Folder + "/inner" + ending, bytes);

        for (const auto& name : ordinaryFiles (ending))
            write (name.toStdString(), bytes);
    }

    ~FolderOfNamesNotUtf8()
    {
        std::error_code error;
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            std::filesystem::remove_all (*it, error);
    }

    /** The ordinary files written, relative to the folder: one beside the names, one in an ordinary folder. */
    static juce::StringArray ordinaryFiles (const std::string& ending)
    {
        return { juce::String ("plain") + ending, juce::String ("presets/inner") + ending };
    }

    /** How many names that are not UTF-8 the folder holds, the folder of such a name counted as one. */
    static constexpr int numNamesNotUtf8 = 7;

private:
    void write (const std::string& relativePath, const std::vector<std::uint8_t>& bytes)
    {
        const auto path = root / relativePath;
        std::filesystem::create_directories (path.parent_path());
        std::ofstream out (path, std::ios::binary);
        out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
        ASSERT_TRUE (out.good()) << relativePath;
        made.push_back (path);
    }

    const std::filesystem::path root;
    std::vector<std::filesystem::path> made;
};
} // namespace zr4::test
