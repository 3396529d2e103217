// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The letter keys: U R F D L B M E S turn the slices cubers call so (model/move_notation.h),
// for the faces in view as the digit keys and macros turn them; with Shift the inverse turn.

#include "input/keys.h"

namespace tesseron {

// The view-relative code of a letter key: the turn its letter names at the start view, where
// view-relative codes are the program's own; NoMove for any other key.
int LetterViewMove(Key key);

// The move code a letter key turns now, with the faces in view (MapViewMove, input/pointer.h).
int LetterKeyMove(Key key);

} // namespace tesseron
