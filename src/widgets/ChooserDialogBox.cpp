#include "widgets/ChooserDialogBox.h"

namespace zr4
{
void ChooserDialogBox::userTriedToCloseWindow()
{
    if (isCurrentlyBlockedByAnotherModalComponent())
        return;

    // What Cancel does: hiding the window ends its modal state with 0, which answers nothing chosen.
    setVisible (false);
}
} // namespace zr4
