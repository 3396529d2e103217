// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks for tesseron's time from exec to its first frame (bench/startup_time.sh):
// - plain: the smallest Qt Widgets program, a window of the cube view's start size that paints
//   itself white;
// - --fair: the fair floor, what any program of this kind pays: a main window with a menu bar
//   (five menus of a few items), a tool bar of five buttons and a client area of the cube
//   view's start size that paints itself with a line of text at the bottom.
// With --first-frame-exit either ends once its first frame is painted, with status 0, printing
// the line tesseron prints then ("tesseron: first frame painted at SECONDS.MICROSECONDS", the
// system clock at that moment).

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPainter>
#include <QStringList>
#include <QToolBar>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

class Client final : public QWidget {
  public:
    Client(bool exitAfterPaint, bool withText)
        : exitAfterPaint_(exitAfterPaint), withText_(withText) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(480, 536);
    }
    QSize sizeHint() const override { return {480, 536}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (withText_) p.drawText(rect(), Qt::AlignHCenter | Qt::AlignBottom, "Moves: 0 / 0");
        if (!exitAfterPaint_ || painted_) return;
        painted_ = true;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("tesseron: first frame painted at %lld.%06ld\n",
                    static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

  private:
    bool exitAfterPaint_;
    bool withText_;
    bool painted_ = false;
};

std::unique_ptr<QWidget> FairFloor(bool exitAfterPaint) {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle("Fair floor");
    const QStringList menus = {"&File", "&Edit", "&Cube", "&View", "&Options"};
    for (const QString& title : menus) {
        QMenu* menu = window->menuBar()->addMenu(title);
        for (int i = 1; i <= 4; ++i) menu->addAction(QString("Item &%1").arg(i));
    }
    QToolBar* tools = window->addToolBar("Toolbar");
    tools->setMovable(false);
    for (const char* name : {"Undo", "Redo", "Markers", "Reset", "Help"}) tools->addAction(name);
    window->setCentralWidget(new Client(exitAfterPaint, true));
    return window;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bool exitAfterPaint = false, fair = false;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (argument == "--first-frame-exit")
            exitAfterPaint = true;
        else if (argument == "--fair")
            fair = true;
        else {
            std::fprintf(stderr, "usage: bench_minimal_window [--fair] [--first-frame-exit]\n");
            return 2;
        }
    }
    std::unique_ptr<QWidget> window =
        fair ? FairFloor(exitAfterPaint) : std::make_unique<Client>(exitAfterPaint, false);
    window->show();
    const int status = QApplication::exec();
    return status;
}
