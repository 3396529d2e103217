#include "ui/construct.h"

namespace tesseron {

ConstructState Construct;

} // namespace tesseron
