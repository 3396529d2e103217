// SPDX-License-Identifier: GPL-3.0-or-later
// tesseron-cli render with Qt: one frame of the real painter, drawn offscreen into a PNG file.
// It runs in the Qt render helper (render_qt_main.cpp), the only program of the command line
// that loads Qt, when the render helper cannot draw the frame without it.
//
// Sections: painting into a QImage; Qt's start-up messages; writing. The options, the help text
// and the set-up are in cli_render_options.cpp, without Qt.

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QMessageLogContext>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_render_options.h"
#include "qt/png_writer.h"
#include "qt/qimage_canvas.h"

namespace tesseron::cli {

namespace {

// --- Qt's start-up messages ---

// Qt reports the session's environment while it starts (a missing XDG_RUNTIME_DIR, say); the
// picture does not depend on it, and scripts want stderr to hold only our own line. Errors,
// and the platform plugin's reasons for failing to start, still get through.
QtMessageHandler QtStartupHandler = nullptr;

void QuietStartup(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool platformNews =
        context.category && std::string_view(context.category).starts_with("qt.qpa");
    if (type != QtCriticalMsg && type != QtFatalMsg && !(type == QtWarningMsg && platformNews))
        return;
    if (QtStartupHandler)
        QtStartupHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// --- Writing ---

// Written beside the target and renamed over it, so a failure leaves the old file or none.
// Straight from the canvas's buffer, which holds just the frame.
bool WritePng(const QImage& image, QSize size, const std::string& path, std::string& reason) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString().toStdString();
        return false;
    }
    const auto sink = [&file](const void* data, size_t length) {
        return file.write(static_cast<const char*>(data), static_cast<qint64>(length)) ==
               static_cast<qint64>(length);
    };
    if (!WritePngRows(image, size, sink, reason)) {
        if (file.error() != QFileDevice::NoError) reason = file.errorString().toStdString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace

int RunRender(const std::vector<std::string>& args) {
    RenderOptions options;
    if (const auto exit = ReadRenderOptions(args, options)) return *exit;

    // Fonts and painting need a QGuiApplication; without a display the offscreen platform
    // serves, unless the caller chose one. It draws no OpenGL, so it needs no X server's GLX.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_OFFSCREEN_NO_GLX"))
        qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    static int argc = 1;
    static char name[] = "tesseron-cli";
    static char* argv[] = {name, nullptr};
    QtStartupHandler = qInstallMessageHandler(QuietStartup);
    // Never destroyed: the helper ends at once when the file is written (render_qt_main.cpp), and
    // Qt's teardown would only cost time.
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    (void)app;
    qInstallMessageHandler(QtStartupHandler);

    QImageCanvas canvas(options.Ratio);
    canvas.UseLargePages(true);
    PaintFrame(options, canvas);
    if (!canvas.HasFrame()) {
        std::fprintf(stderr, "tesseron-cli: cannot render: no memory for the image\n");
        return ExitFailure;
    }
    // The buffer holds just the frame: taking it copies nothing.
    const QImage frame = canvas.Frame();
    std::string reason;
    if (!WritePng(frame, frame.size(), options.Output, reason)) {
        std::fprintf(stderr, "tesseron-cli: cannot write %s: %s\n", options.Output.c_str(),
                     reason.c_str());
        return ExitFailure;
    }
    return 0;
}

} // namespace tesseron::cli
