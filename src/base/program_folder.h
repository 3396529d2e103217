#pragma once
// The program folder: the executable's folder, ending in '/'. Settings, macros, replays and the
// help page are all found from it. Set once by start-up.

#include <string>

namespace tesseron {

extern std::string ProgramFolder;

} // namespace tesseron
