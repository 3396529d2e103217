#include "app/program_folder.h"

namespace tesseron {

std::string ProgramFolder;

} // namespace tesseron
