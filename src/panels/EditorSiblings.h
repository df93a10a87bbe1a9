#pragma once

namespace zr4
{
class BlockLibNameDialog;
class ControlUnitContent;
class GridUnitContent;
class ModifierDlgContent;
class PreferencesDialogContent;
class PresetListContent;
class SequencerContent;
class TunerContent;

//==============================================================================
/**
    The panels the effect editor works with: the block grid whose selection it shows, the control unit whose Block
    menu lists the library's entries, the dialogs it opens or whose results it follows (modifier, sequencer,
    block-library name, tuner, preferences) and the preset list, which keeps the keys while open. The content
    (Zr4ContentComponent) implements it and owns the panels; each is null before the content made it and after it
    deleted it. The editor finds it among its parents; outside the content (tests) it has no siblings.
    Thread: message thread only.
*/
class EditorSiblings
{
public:
    virtual ~EditorSiblings() = default;

    virtual GridUnitContent* getGrid() const noexcept = 0;
    virtual ControlUnitContent* getControlUnit() const noexcept = 0;
    virtual ModifierDlgContent* getModifierDialog() const noexcept = 0;
    virtual SequencerContent* getSequencer() const noexcept = 0;
    virtual BlockLibNameDialog* getBlockLibNameDialog() const noexcept = 0;
    virtual TunerContent* getTuner() const noexcept = 0;
    virtual PreferencesDialogContent* getPreferences() const noexcept = 0;
    virtual PresetListContent* getPresetList() const noexcept = 0;
};
} // namespace zr4
