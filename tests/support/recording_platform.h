#pragma once
// A platform that records every request, for assertions, and answers with a set client size.

#include <string>
#include <vector>

#include "base/platform.h"

namespace tesseron::test {

class RecordingPlatform : public Platform {
  public:
    std::vector<Rect> Invalidated;
    int WholeInvalidations = 0;
    int Updates = 0;
    int CloseRequests = 0;
    Size Client{240, 268};

    void InvalidateRect(const Rect& rect) override { Invalidated.push_back(rect); }
    void InvalidateAll() override { ++WholeInvalidations; }
    void UpdateWindow() override { ++Updates; }
    Size ClientSize() const override { return Client; }
    void CloseMainWindow() override { ++CloseRequests; }

    void Clear() {
        Invalidated.clear();
        WholeInvalidations = 0;
        Updates = 0;
        CloseRequests = 0;
    }
};

// Installs a recording platform for the lifetime of the object.
class ScopedRecordingPlatform : public RecordingPlatform {
  public:
    ScopedRecordingPlatform() { SetPlatform(this); }
    ~ScopedRecordingPlatform() override { SetPlatform(nullptr); }
};

} // namespace tesseron::test
