#include "ui/option_dialogs.h"

namespace tesseron {

// Not built yet: the dialogs do not open.
void RunRotateDialog() {}
void RunColourDialog() {}
void RunAboutDialog() {}

} // namespace tesseron
