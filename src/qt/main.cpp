// tesseron: the program. Start-up runs in the order the core relies on: the state and the
// settings first, then the single-instance check, then the window, the view, the toolbar and
// the tick.

#include <QApplication>
#include <cstdio>
#include <memory>

#include "app/startup.h"
#include "model/random.h"
#include "qt/cube_view.h"
#include "qt/icons.h"
#include "qt/main_window.h"
#include "qt/single_instance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tesseron");
    QApplication::setWindowIcon(tesseron::ProgramIcon());

    const std::string programFolder =
        tesseron::ProgramFolderOf(QCoreApplication::applicationFilePath().toStdString());
    tesseron::InitialiseState(programFolder, tesseron::ClockSeed());

    // Without its socket this copy still runs; it only cannot be found by the next one.
    tesseron::SingleInstance instance(tesseron::SingleInstanceName());
    switch (instance.Start()) {
    case tesseron::SingleInstance::Role::Run: break;
    case tesseron::SingleInstance::Role::Forwarded: return 0;
    case tesseron::SingleInstance::Role::NoAnswer:
        std::fprintf(stderr, "tesseron: a running copy does not answer on %s\n",
                     qPrintable(instance.Name()));
        return 1;
    }

    std::unique_ptr<tesseron::MainWindow> window = tesseron::CreateMainWindow();
    if (!window) return 1;
    QObject::connect(&instance, &tesseron::SingleInstance::ActivationRequested, window.get(),
                     &tesseron::MainWindow::BringToFront);

    // For the start-up benchmark: the program ends once its first frame is painted.
    if (QCoreApplication::arguments().contains("--first-frame-exit"))
        window->View().AfterFirstPaint(
            [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
    window->show();
    window->StartTicking();
    const int exitCode = QApplication::exec();

    tesseron::ShutDown();
    window.reset();
    return exitCode;
}
