#include "render/painter.h"
