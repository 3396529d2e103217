#pragma once
// The services the core asks of the platform, in the core's own words. src/qt/ implements them
// for the real window; tests use a recording fake; tesseron-cli has an offscreen stand-in.

#include "base/geometry.h"

namespace tesseron {

class Platform {
  public:
    virtual ~Platform() = default;
    // Adds a rectangle of the cube view to the region to repaint (never erased first).
    virtual void InvalidateRect(const Rect& rect) = 0;
    // Adds the whole client area.
    virtual void InvalidateAll() = 0;
    // Paints the pending region now.
    virtual void UpdateWindow() = 0;
    // The cube view's client size in logical pixels.
    virtual Size ClientSize() const = 0;
    // Asks the main window to close; the program then ends normally.
    virtual void CloseMainWindow() = 0;
};

// A view that is only an image of a given size (tesseron-cli, benchmarks): nothing to
// invalidate, paint or close. Services added later stay no-ops here.
class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(Size client = {}) : client_(client) {}
    void InvalidateRect(const Rect&) override {}
    void InvalidateAll() override {}
    void UpdateWindow() override {}
    Size ClientSize() const override { return client_; }
    void CloseMainWindow() override {}

  private:
    Size client_;
};

// Installs a platform for the lifetime of the object, then puts back none.
class ScopedPlatform {
  public:
    explicit ScopedPlatform(Platform& platform);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;
};

// The one platform of the run; set by start-up (or a test) before anything asks for it.
// User-interface thread only.
void SetPlatform(Platform* platform);
Platform& ThePlatform();

} // namespace tesseron
