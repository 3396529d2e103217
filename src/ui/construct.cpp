#include "ui/construct.h"

namespace tesseron {

ConstructState Construct;

void ConstructTap(int, int) {
    // The pop-up menu and the place-cubies dialog are not built yet: a tap does nothing.
}

} // namespace tesseron
