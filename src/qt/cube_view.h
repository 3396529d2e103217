// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cube view: the main window's client area. It hands Qt's input to the input router
// as the core's plain events and paints the frames the core draws.

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "input/keys.h"

class QPainter;

namespace tesseron {

class QImageCanvas;

class CubeView final : public QWidget {
  public:
    // The client area the window opens with where the screen has room, in logical pixels.
    static constexpr int StartWidth = 480, StartHeight = 536;
    // The smallest client area. The core fits the cube into the client less a 40-pixel margin
    // and draws the status line across the bottom; at 160 x 180 the cube is still about 95
    // pixels across with stickers large enough to aim a drag at, and the turn counter and
    // "Construct Mode" fit below it between the side sliders (construct mode's verdict on a
    // completed position is wider and is broken into lines there).
    static constexpr int MinimumWidth = 160, MinimumHeight = 180;

    explicit CubeView(QWidget* parent = nullptr);
    ~CubeView() override;

    QSize sizeHint() const override { return {StartWidth, StartHeight}; }

    // The repaint region as the core sees it: rectangles are added, UpdateWindow paints what
    // is pending at once, a normal paint takes what it covers.
    void Invalidate(const QRect& rect);
    // The pending region with a rectangle added: their bounding rectangle where that has at most
    // JoinSlack more pixels (the boxes of a layer before and after a tick overlap mostly), else
    // their union. Each rectangle of a paint's region is one image sent to the window system.
    static QRegion Joined(const QRegion& pending, const QRect& rect);
    static constexpr double JoinSlack = 0.25;
    void InvalidateAll();
    void PaintPending();

    // Size events reach the core only once its view is started (the core fits the cube to the
    // window, which needs the prepared vertices).
    void SetStarted(bool started) { started_ = started; }

    // A press and release of the left button less than this many logical pixels apart is a
    // click, which turns no slice: a hand on a mouse or touchpad wobbles by a few pixels. In
    // logical pixels, so it grows with the device pixel ratio.
    static constexpr int TapDistance = 7;

    // The interval of the core's tick, in milliseconds.
    static constexpr int TickInterval = 60;
    // The tick has come: in-between frames count their progress from now.
    void NoteTick() { sinceTick_.start(); }
    // One OnDisplayFrame at the display's next refresh, about; one at a time. Frames that cost
    // more than FrameShare of the time between them come less often, down to one between two
    // ticks; a frame due shortly before a tick is left to the tick.
    void RequestFrame();
    static constexpr double FrameShare = 0.025;
    // The milliseconds between two in-between frames: the display's refresh interval, or a
    // whole number of them when a frame costs more than FrameShare of one, at most half the
    // tick interval.
    static int FrameInterval(double refreshRate, double frameCostMs);
    bool FramePending() const { return frameTimer_.isActive(); }

    // The most device pixels the back buffer may take: the screens' total area. A view larger
    // than that is drawn a band at a time.
    long long BufferLimit() const;
    // Runs once, after the view's first paint (the start-up benchmark's hook).
    void AfterFirstPaint(std::function<void()> work) { afterFirstPaint_ = std::move(work); }
    // The back buffer, for tests; nullptr before the first paint.
    const QImageCanvas* Canvas() const { return canvas_.get(); }

    // What the view reads of a key event.
    struct KeyStroke {
        int QtKey = 0;
        Qt::KeyboardModifiers Modifiers;
        quint32 ScanCode = 0; // QKeyEvent::nativeScanCode(), 0 when the platform gives none
        QString Text;
    };
    // The core's key for a key stroke, or Key::Other for one the cube does not answer to. On the
    // platforms whose scan codes are XKB keycodes ("xcb", "wayland") the digit row is read by
    // its physical keys, so a layout whose top row gives no digits unshifted (AZERTY) still
    // turns the cube; elsewhere, and for other keys, the Qt key and then the text decide. The
    // slice letters go by the Qt key, the letter the layout gives, with Shift or without.
    static Key CoreKey(const KeyStroke& key, QStringView platform);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The parts of the view that are drawn one after the other: the whole view when its frame
    // fits in the limit, else bands (or tiles) that each do.
    std::vector<QRect> Parts(long long limit, double ratio) const;
    // The image that the painter paints into (the window's backing store) and the view's first
    // device pixel in it, where the canvas may draw there itself: a plain image of 32-bit pixels
    // that holds the whole view on whole device pixels. Else the canvas draws into a buffer of
    // its own, which QPainter copies (a grab, another pixel format, a fractional ratio).
    struct Target {
        QImage* Image = nullptr;
        QPoint Origin;
    };
    static Target DirectTarget(QPainter& p, QSize deviceSize, double ratio);

    // A key's release that may be half of an auto-repeat: on X11 a held key sends a release
    // and a press with the same timestamp, flagged as repeats only at times. The release waits
    // up to ReleaseWaitMs; a press of the same key with the same timestamp (or flagged) in that
    // time makes both a repeat, any other key or the end of the wait lets the release through
    // first.
    static constexpr int ReleaseWaitMs = 50;
    struct HeldRelease {
        Key CoreKey = Key::Other;
        quint64 Timestamp = 0;
        bool Flagged = false; // Qt said it was a repeat: never a key-up
    };
    void HoldRelease(const HeldRelease& release);
    // The release held back, if any, reaches the core (a flagged one is dropped).
    void LetReleaseThrough();
    // Whether a press of `key` is the other half of the release held back.
    bool CompletesRepeat(Key key, const QKeyEvent& press) const;

    std::optional<HeldRelease> heldRelease_;
    QTimer releaseTimer_;

    std::unique_ptr<QImageCanvas> canvas_;
    std::function<void()> afterFirstPaint_;
    QElapsedTimer sinceTick_;
    QTimer frameTimer_;
    double frameCostMs_ = 0; // smoothed cost of an in-between frame that painted; 0: none yet
    long long paints_ = 0;
    QRegion pending_;
    bool started_ = false;
    bool pointerDown_ = false;
};

} // namespace tesseron
