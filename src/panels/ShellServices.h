#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zr4
{
class LanguageStore;
class PresetManager;
class QavLookAndFeel;
class SkinManager;
class SnapshotList;
class Z5MidiProcessing;
class Zr4BlockLibraryManager;
class CommandPort;
class Zr4ControlManager;
class Zr4EffectLayoutManager;
class Zr4EffectManager;
class Zr4GlobalConfiguration;
class Zr4ImageDepot;

//==============================================================================
/**
    The objects the shell's window, content and command target work with. The application fills it from its
    singletons; tests fill it with objects of their own (any pointer may be null: what needs it is skipped).
    Nothing here is owned.
*/
struct ShellServices
{
    Z5MidiProcessing* midi = nullptr;
    PresetManager* presets = nullptr;
    Zr4EffectManager* effects = nullptr;
    Zr4EffectLayoutManager* layouts = nullptr;
    Zr4GlobalConfiguration* settings = nullptr;
    LanguageStore* texts = nullptr;
    Zr4ImageDepot* images = nullptr;
    Zr4BlockLibraryManager* blockLibrary = nullptr;
    SnapshotList* snapshots = nullptr;
    Zr4ControlManager* controls = nullptr;
    SkinManager* skin = nullptr;
    QavLookAndFeel* lookAndFeel = nullptr;
    juce::ApplicationCommandManager* commands = nullptr;
    CommandPort* commandTarget = nullptr;
};
} // namespace zr4
