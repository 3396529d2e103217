#include "ui/files.h"

namespace tesseron {

// Not built yet: no replay is saved or loaded and no macro is loaded or played.
void SaveReplay() {}
void LoadReplay() {}
int MacroCount() { return 0; }
void StartMacro(int) {}

} // namespace tesseron
