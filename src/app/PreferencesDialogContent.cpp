/*
 * Builds the preferences overlay as a titled placeholder panel with fixed bounds.
 */
#include "app/PreferencesDialogContent.h"

namespace zr4
{
PreferencesDialogContent::PreferencesDialogContent (MainAppWindow*)
    : PlaceholderPanel ("Preferences", { 112, 60, 800, 527 }, false)
{
}
} // namespace zr4
