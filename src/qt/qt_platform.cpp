#include "qt/qt_platform.h"

#include <QMetaObject>
#include <QWidget>

#include "qt/cube_view.h"

namespace tesseron {

void QtPlatform::InvalidateRect(const Rect& r) {
    view_.Invalidate(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void QtPlatform::InvalidateAll() { view_.InvalidateAll(); }

void QtPlatform::UpdateWindow() { view_.PaintPending(); }

Size QtPlatform::ClientSize() const { return {view_.width(), view_.height()}; }

void QtPlatform::CloseMainWindow() {
    // Queued: the core asks from inside a command, and the window must outlive that call.
    QWidget* window = &mainWindow_;
    QMetaObject::invokeMethod(
        window, [window] { window->close(); }, Qt::QueuedConnection);
}

} // namespace tesseron
