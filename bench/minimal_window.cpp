// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt Widgets program with a window of the cube view's start size that paints
// itself: the yardstick for tesseron's time from exec to its first frame. With
// --first-frame-exit it ends once that frame is painted, as tesseron does.

#include <QApplication>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

namespace {

class Window final : public QWidget {
  public:
    explicit Window(bool exitAfterPaint) : exitAfterPaint_(exitAfterPaint) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(480, 536);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        if (exitAfterPaint_)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

  private:
    bool exitAfterPaint_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window(QCoreApplication::arguments().contains("--first-frame-exit"));
    window.show();
    return QApplication::exec();
}
