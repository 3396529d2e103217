#pragma once
// The option dialogs (rotation, colours) and the About box. User-interface thread only.

namespace tesseron {

// Commands 6101, 6103 and 6001.
void RunRotateDialog();
void RunColourDialog();
void RunAboutDialog();

} // namespace tesseron
