/*
 * Works out where the program's stored files live: per-user roots from the XDG environment
 * variables with JUCE's folders as fallback, or roots installed by redirect() that current()
 * returns instead until restore(). The program's own folders are the company and product names
 * appended under the configuration or data root.
 */
#include "model/StorageFolders.h"

#include "model/ProductInfo.h"

#include <optional>

namespace zr4
{
namespace
{
std::optional<StorageFolders>& redirection()
{
    // A function-local static, created on first use; an empty optional means no redirection is in
    // force.
    static std::optional<StorageFolders> roots;
    return roots;
}
} // namespace

StorageFolders StorageFolders::forCurrentUser()
{
    // JUCE resolves its application-data folder from user-dirs.dirs only; the XDG rule is the
    // environment variable first, and only an absolute path counts.
    auto config = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

    StorageFolders roots;
    // A relative or empty XDG_CONFIG_HOME such as "cfg" is ignored and JUCE's application-data
    // folder is used instead.
    roots.configRoot = juce::File::isAbsolutePath (config)
                           ? juce::File (config)
                           : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    roots.documentsRoot = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    auto data = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    // Same rule for data: without an absolute XDG_DATA_HOME the root is the home folder's
    // .local/share.
    roots.dataRoot = juce::File::isAbsolutePath (data)
                         ? juce::File (data)
                         : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    return roots;
}

StorageFolders StorageFolders::current()
{
    if (auto& roots = redirection())
        return *roots;

    return forCurrentUser();
}

void StorageFolders::redirect (const StorageFolders& roots)
{
    redirection() = roots;
}

void StorageFolders::restore()
{
    redirection().reset();
}

juce::File fileAtPath (const juce::String& path)
{
    // A relative path such as "snap.zr4" gives an empty File rather than one resolved against the
    // working folder.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::File StorageFolders::applicationFolder() const
{
    return configRoot.getChildFile (ProductInfo::companyName).getChildFile (ProductInfo::productName);
}

juce::File StorageFolders::applicationDataFolder() const
{
    // An empty data root, as redirections leave it, puts the data folder under configRoot/data.
    const auto root = dataRoot != juce::File() ? dataRoot : configRoot.getChildFile ("data");
    return root.getChildFile (ProductInfo::companyName).getChildFile (ProductInfo::productName);
}
} // namespace zr4
