// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron: the program. Start-up runs in the order the core relies on: the command line and
// the layout of the files, the state and the settings, then the single-instance check, then
// the window, the view, the toolbar and the tick.

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

#include "app/startup.h"
#include "base/program_folder.h"
#include "model/random.h"
#include "qt/command_line.h"
#include "qt/cube_view.h"
#include "qt/main_window.h"
#include "qt/single_instance.h"
#include "solver/any_solve.h"
#include "ui/solution.h"

#ifndef TESSERON_SHIPPED_FROM_PROGRAM
#error "TESSERON_SHIPPED_FROM_PROGRAM must name the installed data folder, from the program's"
#endif

namespace {

// The platform's folders for the user's configuration and data (XDG_CONFIG_HOME and
// XDG_DATA_HOME, or their defaults).
tesseron::UserFolders PlatformUserFolders() {
    const auto folder = [](QStandardPaths::StandardLocation location) {
        return QStandardPaths::writableLocation(location).toStdString();
    };
    return {folder(QStandardPaths::GenericConfigLocation),
            folder(QStandardPaths::GenericDataLocation)};
}

// The solver's tables are kept between runs in the user's cache folder (XDG_CACHE_HOME or its
// default). Only named here: the folder is made when the tables are first written, so that a
// start that never solves writes nothing.
void ChooseTableCache() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) return;
    tesseron::SetSolverTableCacheFile(
        (base + "/" + tesseron::InstalledFolderName + "/" + tesseron::NearOptimalTableFileName)
            .toStdString());
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = tesseron::AnswerInformationOptions(argc, argv))
        return *status;
    QApplication app(argc, argv);
    tesseron::SetApplicationIdentity();
    const tesseron::CommandLineChoices choices = tesseron::CheckCommandLine(app);

    const std::string programFolder =
        tesseron::ProgramFolderOf(QCoreApplication::applicationFilePath().toStdString());
    const tesseron::FileFoldersState folders = tesseron::ChooseFileFolders(
        programFolder, TESSERON_SHIPPED_FROM_PROGRAM, PlatformUserFolders());
    tesseron::InitialiseState(programFolder, tesseron::ClockSeed(), folders);
    ChooseTableCache();

    // Without its socket this copy still runs; it only cannot be found by the next one.
    tesseron::SingleInstance instance(tesseron::SingleInstanceName());
    switch (instance.Start()) {
    case tesseron::SingleInstance::Role::Run: break;
    case tesseron::SingleInstance::Role::Forwarded:
        if (!choices.FirstFrameExit) return 0;
        // The benchmark would time a start that drew nothing.
        std::fprintf(stderr, "tesseron: a running copy took this start; no frame was painted\n");
        return 1;
    case tesseron::SingleInstance::Role::NoAnswer:
        std::fprintf(stderr, "tesseron: a running copy does not answer on %s\n",
                     qPrintable(instance.Name()));
        return 1;
    }

    std::unique_ptr<tesseron::MainWindow> window = tesseron::CreateMainWindow();
    if (!window) return 1;
    QObject::connect(&instance, &tesseron::SingleInstance::ActivationRequested, window.get(),
                     &tesseron::MainWindow::BringToFront);

    // For the start-up benchmark: the program says so and ends once its first frame is painted,
    // and only then with status 0. Otherwise the cached solver tables are read then, on the
    // engine's thread, so that the first Solve any position is as quick as the later ones;
    // nothing is built before a command needs it.
    bool firstFramePainted = false;
    if (choices.FirstFrameExit)
        window->View().AfterFirstPaint([&firstFramePainted] {
            firstFramePainted = true;
            tesseron::SayFirstFramePainted();
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        });
    else
        window->View().AfterFirstPaint([] { tesseron::PreloadSolverTables(); });
    window->show();
    window->StartTicking();
    const int exitCode = QApplication::exec();

    tesseron::ShutDown();
    window.reset();
    if (choices.FirstFrameExit && !firstFramePainted) return 1;
    return exitCode;
}
