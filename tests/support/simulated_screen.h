// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A platform that behaves like the real cube view: requested rectangles gather in a pending
// region, a paint draws the pending part into the back buffer (clipped, as the view does) and
// copies that part to the "screen", and the screen keeps whatever was not repainted. Tests
// compare that screen with a fresh frame of the model, and the region asked for with what
// really changed.

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "app/input_router.h"
#include "base/platform.h"
#include "qt/qimage_canvas.h"

namespace tesseron::test {

class SimulatedScreen final : public HeadlessPlatform {
  public:
    // How a paint reaches the screen: drawn into the back buffer and copied, or drawn straight
    // into the screen's image, as the view draws into the window's backing store.
    enum class Delivery { Copy, Direct };
    explicit SimulatedScreen(Size client, Delivery delivery = Delivery::Copy)
        : client_(client), screen_(Blank(client)), delivery_(delivery) {}

    void InvalidateRect(const Rect& r) override {
        const QRegion area = Whole() & QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        pending_ += area;
        asked_ += area;
    }
    void InvalidateAll() override {
        pending_ = Whole();
        asked_ += Whole();
    }
    void UpdateWindow() override { PaintPending(); }
    Size ClientSize() const override { return client_; }
    // Every dialog and menu service stays the headless one: nothing chosen, all cancelled.
    // --- Display frames: counted; a test calls OnDisplayFrame itself ---
    int FrameRequests = 0;
    void RequestDisplayFrame() override { ++FrameRequests; }

    // What the event loop does once an event is handled: paint what is pending.
    void PaintPending() {
        if (pending_.isEmpty()) return;
        if (delivery_ == Delivery::Direct) {
            canvas_.DrawInto(&screen_);
            OnPaint(canvas_, RegionOf(pending_));
            canvas_.DrawInto(nullptr);
            pending_ = QRegion();
            return;
        }
        OnPaint(canvas_, RegionOf(pending_));
        const QImage frame = canvas_.Frame();
        QPainter p(&screen_);
        p.setClipRegion(pending_);
        p.drawImage(0, 0, frame);
        pending_ = QRegion();
    }

    // The window grows or shrinks: the screen keeps its old pixels where they still fit, the
    // rest shows a colour the program never draws until it is repainted.
    void Resize(Size client) {
        QImage grown = Blank(client);
        QPainter(&grown).drawImage(0, 0, screen_);
        screen_ = grown;
        client_ = client;
        OnSize();
    }

    // Everything the core asked to repaint since the last call.
    QRegion TakeAsked() {
        QRegion asked = asked_;
        asked_ = QRegion();
        return asked;
    }

    const QImage& Screen() const { return screen_; }
    const QImageCanvas& Canvas() const { return canvas_; }

    static PaintRegion RegionOf(const QRegion& region) {
        PaintRegion out;
        for (const QRect& r : region) out.Add({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        return out;
    }

  private:
    static QImage Blank(Size s) {
        QImage image(s.width, s.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0x12, 0x34, 0x56));
        return image;
    }
    QRegion Whole() const { return QRect(0, 0, client_.width, client_.height); }

    Size client_;
    QImage screen_;
    Delivery delivery_;
    QImageCanvas canvas_;
    QRegion pending_;
    QRegion asked_;
};

// A whole frame of the model as it is now, drawn afresh.
inline QImage FreshFrame() {
    QImageCanvas canvas;
    OnPaint(canvas);
    return canvas.Frame();
}

} // namespace tesseron::test
