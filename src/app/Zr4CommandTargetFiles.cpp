// The preset-file and preset-list commands of the command target. The preset-file issue writes their bodies here;
// until then each does the least it can without a file: a dropped or chosen file is not taken (which the callers
// treat as a file that could not be used), and the commands that would ask for or show a file do nothing.

#include "app/Zr4CommandTarget.h"
#include "model/SnapshotList.h"

namespace zr4
{
bool Zr4CommandTarget::importSysexFile (const juce::String&, bool)
{
    return false;
}

void Zr4CommandTarget::importPreset() {}

void Zr4CommandTarget::newFromTemplate() {}

void Zr4CommandTarget::showPresetList (bool) {}

void Zr4CommandTarget::onPresetListChosen (int) {}

void Zr4CommandTarget::onPresetListCancelled() {}

void Zr4CommandTarget::loadSnapshot (int index)
{
    if (services.snapshots == nullptr)
        return;

    loadSnapshotFromMenu (*services.snapshots, (index << 16) + 2003,
                          [this] (const juce::File& file) { return importSysexFile (file.getFullPathName(), false); });
}

void Zr4CommandTarget::showSnapshotsFolder() {}

void Zr4CommandTarget::clearSnapshotList() {}

void Zr4CommandTarget::exportPresetList() {}

void Zr4CommandTarget::showSysexFileInfo() {}

void Zr4CommandTarget::viewReleaseNotes() {}
} // namespace zr4
