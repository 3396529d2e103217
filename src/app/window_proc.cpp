#include "app/window_proc.h"

namespace tesseron {

InputState Input;

} // namespace tesseron
