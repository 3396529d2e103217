#pragma once
// Replay files and macros: saving and loading a session, and the macros read from the files
// beside the program. User-interface thread only.

namespace tesseron {

// Commands 6008 and 6009.
void SaveReplay();
void LoadReplay();

// How many macros were loaded at start-up (the menu's items 6011 onwards).
int MacroCount();
// Command 6011 + index: plays the macro, translated for the faces now in view.
void StartMacro(int index);

} // namespace tesseron
