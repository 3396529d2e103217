#include "render/lattice.h"
