// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: repaint region; painting and size; keys; pointer.

#include "qt/cube_view.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "app/input_router.h"
#include "input/drag.h"
#include "input/view_input.h"
#include "qt/qimage_canvas.h"

namespace tesseron {

CubeView::CubeView(QWidget* parent) : QWidget(parent) {
    // The painter covers every pixel of the client area, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(MinimumWidth, MinimumHeight);
    // In-between frames of a smooth turn, at the display's refresh.
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] {
        const double progress =
            sinceTick_.isValid()
                ? static_cast<double>(sinceTick_.nsecsElapsed()) / (TickInterval * 1e6)
                : 0.0;
        QElapsedTimer cost;
        cost.start();
        const long long paintsBefore = paints_;
        OnDisplayFrame(std::min(progress, 1.0));
        // What a frame that painted cost, painting and showing it, smoothed over a few frames.
        if (paints_ != paintsBefore) {
            const double ms = static_cast<double>(cost.nsecsElapsed()) / 1e6;
            frameCostMs_ = frameCostMs_ > 0 ? 0.75 * frameCostMs_ + 0.25 * ms : ms;
        }
    });
    // The press of a repeat pair is sent with its release, but on a loaded machine it can reach
    // the queue after the events at hand are handled; no key-up needs to be felt sooner.
    releaseTimer_.setSingleShot(true);
    releaseTimer_.setInterval(ReleaseWaitMs);
    connect(&releaseTimer_, &QTimer::timeout, this, &CubeView::LetReleaseThrough);
}

CubeView::~CubeView() = default;

// --- Repaint region ---

QRegion CubeView::Joined(const QRegion& pending, const QRect& rect) {
    const QRegion joined = pending + rect;
    const QRect bound = joined.boundingRect();
    long long area = 0;
    for (const QRect& r : joined) area += static_cast<long long>(r.width()) * r.height();
    const long long boundArea = static_cast<long long>(bound.width()) * bound.height();
    if (joined.rectCount() > 1 &&
        static_cast<double>(boundArea) <= (1 + JoinSlack) * static_cast<double>(area))
        return bound;
    return joined;
}

void CubeView::Invalidate(const QRect& rect) {
    const QRect r = rect.intersected(this->rect());
    if (r.isEmpty()) return;
    pending_ = Joined(pending_, r);
    update(pending_);
}

void CubeView::InvalidateAll() {
    pending_ = rect();
    update();
}

void CubeView::PaintPending() {
    if (pending_.isEmpty()) return;
    // repaint() paints at once and only when the view is visible; otherwise the region stays
    // pending for the next paint.
    repaint(pending_);
}

int CubeView::FrameInterval(double refreshRate, double frameCostMs) {
    const double rate = refreshRate > 1 ? refreshRate : 60.0;
    const double display = std::clamp(1000.0 / rate, 4.0, 33.0);
    // Every refresh while a frame costs at most FrameShare of the time between two, else every
    // second, third, ... one: the frames keep the display's beat, and costlier frames cost no
    // more of the time for being cheaper than the last.
    const double refreshes = std::max(1.0, std::ceil(frameCostMs / FrameShare / display - 1e-9));
    return static_cast<int>(
        std::lround(std::min(refreshes * display, std::max(display, TickInterval / 2.0))));
}

void CubeView::RequestFrame() {
    if (frameTimer_.isActive()) return;
    const QScreen* s = screen();
    const int interval = FrameInterval(s ? s->refreshRate() : 0, frameCostMs_);
    // A frame that would come less than a third of an interval before the next tick is left to
    // the tick, whose paint asks for the next frame: the frames stay evenly spaced.
    if (sinceTick_.isValid()) {
        const double toTick = TickInterval - static_cast<double>(sinceTick_.elapsed());
        if (toTick > 0 && interval + interval / 3.0 > toTick) return;
    }
    frameTimer_.start(interval);
}

// --- Painting and size ---

long long CubeView::BufferLimit() const {
    long long total = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const double r = s->devicePixelRatio();
        total += static_cast<long long>(std::ceil(s->geometry().width() * r)) *
                 static_cast<long long>(std::ceil(s->geometry().height() * r));
    }
    return total;
}

std::vector<QRect> CubeView::Parts(long long limit, double ratio) const {
    const auto device = [ratio](int logical) {
        return static_cast<long long>(std::ceil(logical * ratio - 1e-9));
    };
    const int w = width(), h = height();
    if (limit <= 0 || device(w) * device(h) <= limit) return {rect()};
    // Bands a multiple of four logical pixels high, so that their edges fall on whole device
    // pixels at the usual ratios; tiles when not even four rows of the view fit.
    const auto rounded = [](long long n) { return static_cast<int>(n >= 8 ? n / 4 * 4 : 1); };
    int bandWidth = w, bandHeight = rounded(limit / device(w) / device(1));
    if (limit / device(w) / device(1) < 4) {
        const int side = rounded(static_cast<long long>(std::sqrt(double(limit))) / device(1));
        bandWidth = side;
        bandHeight = side;
    }
    std::vector<QRect> parts;
    for (int top = 0; top < h; top += bandHeight)
        for (int left = 0; left < w; left += bandWidth)
            parts.emplace_back(left, top, std::min(bandWidth, w - left),
                               std::min(bandHeight, h - top));
    return parts;
}

CubeView::Target CubeView::DirectTarget(QPainter& p, QSize deviceSize, double ratio) {
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    auto* target = static_cast<QImage*>(device);
    // Opaque pixels are the same words in both formats.
    if (target->format() != QImage::Format_RGB32 &&
        target->format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    // Only a whole ratio that puts the view on whole device pixels.
    const QTransform t = p.deviceTransform();
    const double r = t.m11();
    if (r != ratio || r < 1 || r != std::floor(r) || t.type() > QTransform::TxScale ||
        t.m22() != r || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return {};
    const QPoint origin(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    if (!target->rect().contains(QRect(origin, deviceSize))) return {};
    return {target, origin};
}

void CubeView::paintEvent(QPaintEvent* event) {
    ++paints_;
    pending_ -= event->region();
    const double ratio = devicePixelRatioF();
    // A new canvas when the window moved to a screen of another pixel density.
    if (!canvas_ || canvas_->DevicePixelRatio() != ratio)
        canvas_ = std::make_unique<QImageCanvas>(ratio);

    QPainter p(this);
    const QSize deviceSize(static_cast<int>(std::ceil(width() * ratio - 1e-9)),
                           static_cast<int>(std::ceil(height() * ratio - 1e-9)));
    if (const Target target = DirectTarget(p, deviceSize, ratio); target.Image) {
        // Straight into the backing store, which keeps the rest of the last frame: no buffer of
        // our own and no copy.
        canvas_->DrawInto(target.Image, target.Origin);
        canvas_->SetViewport({});
        PaintRegion asked;
        for (const QRect& r : event->region())
            asked.Add({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        OnPaint(*canvas_, asked);
        if (afterFirstPaint_) std::exchange(afterFirstPaint_, nullptr)();
        canvas_->DrawInto(nullptr);
        return;
    }

    const long long limit = BufferLimit();
    canvas_->SetBufferLimit(limit);
    const std::vector<QRect> parts = Parts(limit, ratio);
    for (const QRect& part : parts) {
        const QRegion region = event->region() & part;
        if (region.isEmpty()) continue;
        canvas_->SetViewport(
            parts.size() == 1 ? Rect{}
                              : Rect{part.left(), part.top(), part.right() + 1, part.bottom() + 1});
        PaintRegion asked;
        for (const QRect& r : region) asked.Add({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        OnPaint(*canvas_, asked);
        const QImage& buffer = canvas_->BackBuffer();
        p.setClipRegion(region);
        if (buffer.isNull()) {
            p.fillRect(part, Qt::white);
            continue;
        }
        // Only the region drawn is copied; the buffer's first pixel is the part's corner.
        p.drawImage(part.topLeft(), buffer);
        // A buffer smaller than the part (no memory for a larger one) leaves no stale pixels.
        const QRect covered(part.topLeft(), buffer.deviceIndependentSize().toSize());
        for (const QRect& r : region.subtracted(covered)) p.fillRect(r, Qt::white);
    }
    if (afterFirstPaint_) std::exchange(afterFirstPaint_, nullptr)();
}

void CubeView::resizeEvent(QResizeEvent*) {
    if (started_) OnSize();
}

// --- Keys ---

namespace {

// XKB keycodes are the kernel's evdev codes plus 8; the top-row keys 1..9 are evdev 2..10.
constexpr quint32 XkbKeycodeOfDigit1 = 10, XkbKeycodeOfDigit9 = 18;

bool ScanCodesAreXkbKeycodes(QStringView platform) {
    return platform == u"xcb" || platform.startsWith(u"wayland");
}

// The digit 1..9 that a key gives by its Qt key or, failing that, by its text (a decimal digit
// of any script, such as the Arabic-Indic ones; never a superscript), or 0.
int DigitOf(int qtKey, const QString& text) {
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9) return qtKey - Qt::Key_0;
    if (text.size() == 1 && text[0].isDigit()) {
        const int digit = text[0].digitValue();
        if (digit >= 1 && digit <= 9) return digit;
    }
    return 0;
}

} // namespace

Key CubeView::CoreKey(const KeyStroke& key, QStringView platform) {
    if (key.Modifiers & Qt::KeypadModifier) {
        if (key.QtKey >= Qt::Key_1 && key.QtKey <= Qt::Key_9) return PadKey(key.QtKey - Qt::Key_0);
    } else if (ScanCodesAreXkbKeycodes(platform) && key.ScanCode >= XkbKeycodeOfDigit1 &&
               key.ScanCode <= XkbKeycodeOfDigit9) {
        return DigitKey(static_cast<int>(key.ScanCode - XkbKeycodeOfDigit1) + 1);
    } else if (const int digit = DigitOf(key.QtKey, key.Text)) {
        return DigitKey(digit);
    }
    switch (key.QtKey) {
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    default: break;
    }
    // A slice letter by the letter the layout gives the key; Shift turns the other way, Caps Lock
    // does not.
    if (key.QtKey >= Qt::Key_A && key.QtKey <= Qt::Key_Z)
        return LetterKey(static_cast<char>('A' + (key.QtKey - Qt::Key_A)),
                         (key.Modifiers & Qt::ShiftModifier) != 0);
    return Key::Other;
}

namespace {

// The pixel cell under a pointer position, as the core counts cells.
QPoint CellOf(const QMouseEvent& event) {
    const QPointF p = event.position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

// Keys held with Ctrl, Alt or Meta belong to the desktop's shortcuts, not to the cube.
bool IsShortcutChord(const QKeyEvent& event) {
    return event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The core's key of an event, or Key::Other for one the view passes on.
Key CoreKeyOf(const QKeyEvent& event) {
    if (IsShortcutChord(event)) return Key::Other;
    return CubeView::CoreKey({event.key(), event.modifiers(), event.nativeScanCode(), event.text()},
                             QGuiApplication::platformName());
}

} // namespace

void CubeView::HoldRelease(const HeldRelease& release) {
    LetReleaseThrough();
    heldRelease_ = release;
    releaseTimer_.start();
}

void CubeView::LetReleaseThrough() {
    releaseTimer_.stop();
    if (!heldRelease_) return;
    const bool flagged = heldRelease_->Flagged;
    heldRelease_.reset();
    if (!flagged) OnKeyUp();
}

bool CubeView::CompletesRepeat(Key key, const QKeyEvent& press) const {
    if (!heldRelease_ || heldRelease_->CoreKey != key) return false;
    // A timestamp of 0 is none (synthetic events): it pairs nothing.
    return heldRelease_->Flagged || press.isAutoRepeat() ||
           (heldRelease_->Timestamp != 0 && heldRelease_->Timestamp == press.timestamp());
}

void CubeView::keyPressEvent(QKeyEvent* event) {
    const Key key = CoreKeyOf(*event);
    if (CompletesRepeat(key, *event)) {
        // The key never went up.
        releaseTimer_.stop();
        heldRelease_.reset();
        OnKeyDown(key, true);
        return;
    }
    LetReleaseThrough();
    if (key == Key::Other) {
        QWidget::keyPressEvent(event);
        return;
    }
    OnKeyDown(key, event->isAutoRepeat());
}

void CubeView::keyReleaseEvent(QKeyEvent* event) {
    const Key key = CoreKeyOf(*event);
    if (key == Key::Other) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Without a timestamp or a flag nothing can pair it with a press: a key-up at once.
    if (!event->isAutoRepeat() && event->timestamp() == 0) {
        LetReleaseThrough();
        OnKeyUp();
        return;
    }
    HoldRelease({key, event->timestamp(), event->isAutoRepeat()});
}

// --- Pointer ---

void CubeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pointerDown_ = true;
    // Given with every press: a reset of the core's state puts it back to none.
    SetTapDistance(TapDistance);
    const QPoint p = CellOf(*event);
    OnPointerDown(p.x(), p.y());
}

void CubeView::mouseMoveEvent(QMouseEvent* event) {
    if (!pointerDown_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint p = CellOf(*event);
    OnPointerMove(p.x(), p.y());
}

void CubeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pointerDown_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pointerDown_ = false;
    const QPoint p = CellOf(*event);
    OnPointerUp(p.x(), p.y());
}

} // namespace tesseron
