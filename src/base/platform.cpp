// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/platform.h"

namespace tesseron {

namespace {

// Until start-up sets the real one, requests go nowhere.
HeadlessPlatform Null;
Platform* Current = &Null;

} // namespace

ScopedPlatform::ScopedPlatform(Platform& platform) { SetPlatform(&platform); }
ScopedPlatform::~ScopedPlatform() { SetPlatform(nullptr); }

void SetPlatform(Platform* platform) { Current = platform ? platform : &Null; }
Platform& ThePlatform() { return *Current; }

} // namespace tesseron
