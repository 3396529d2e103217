#include "render/projection.h"
