#include "base/program_folder.h"

namespace tesseron {

std::string ProgramFolder;

} // namespace tesseron
