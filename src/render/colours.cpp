#include "render/colours.h"
