#include "app/platform.h"

namespace tesseron {

namespace {

// Until start-up sets the real one, requests go nowhere.
class NullPlatform final : public Platform {
  public:
    void InvalidateRect(const Rect&) override {}
    void InvalidateAll() override {}
    void UpdateWindow() override {}
    Size ClientSize() const override { return {}; }
    void CloseMainWindow() override {}
};

NullPlatform Null;
Platform* Current = &Null;

} // namespace

void SetPlatform(Platform* platform) { Current = platform ? platform : &Null; }
Platform& ThePlatform() { return *Current; }

} // namespace tesseron
