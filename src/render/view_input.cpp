#include "render/view_input.h"
