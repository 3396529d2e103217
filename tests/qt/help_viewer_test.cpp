// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the help page on the offscreen platform: the desktop's browser gets the file's URL
// when it takes it; otherwise, or when the file is missing, the program's own viewer shows the
// page or says where it looked.

#include "qt/help_viewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

#include "qt/cube_view.h"
#include "qt/qt_platform.h"
#include "support/temp_folder.h"
#include "wait_for.h"

namespace tesseron {
namespace {

// Stands in for the desktop's browser: records the URLs it is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT

  public:
    std::vector<QUrl> Urls;

  public slots:
    void Open(const QUrl& url) { Urls.push_back(url); }
};

// The recorder takes every "file" URL for as long as it lives.
class BrowserStandIn {
  public:
    BrowserStandIn() { QDesktopServices::setUrlHandler("file", &recorder_, "Open"); }
    ~BrowserStandIn() { QDesktopServices::unsetUrlHandler("file"); }
    const std::vector<QUrl>& Urls() const { return recorder_.Urls; }

  private:
    UrlRecorder recorder_;
};

// The platform services on a window and view of their own; without a URL handler the offscreen
// platform has no browser, so the viewer is what opens.
class HelpViewerTest : public ::testing::Test {
  protected:
    QString PathIn(const QString& name) const {
        return QString::fromStdString(folder_.Path()) + name;
    }

    static void Write(const QString& path, const QByteArray& text) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    static std::vector<HelpViewer*> Viewers() {
        std::vector<HelpViewer*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = dynamic_cast<HelpViewer*>(w)) found.push_back(viewer);
        return found;
    }

    static QString Shown(const HelpViewer& viewer) {
        return viewer.Browser().document()->toPlainText();
    }

    test::TempFolder folder_{"help"};
    QWidget mainWindow_;
    CubeView view_;
    QtPlatform platform_{mainWindow_, view_};
};

TEST_F(HelpViewerTest, TheBrowserGetsTheFilesUrlAndNoViewerOpens) {
    // Spaces, '#', '%', '&' and letters beyond ASCII stay part of the file's name in its URL.
    for (const QString& name :
         {QString("Help/tesseron.htm"), QString("Hilfe für #1 & 100%/tesseron.htm")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = PathIn(name);
        Write(path, "<p>page</p>");
        BrowserStandIn browser;
        platform_.OpenHelpPage(QFile::encodeName(path).toStdString());
        ASSERT_EQ(browser.Urls().size(), 1u);
        EXPECT_EQ(browser.Urls()[0], QUrl::fromLocalFile(path));
        EXPECT_EQ(browser.Urls()[0].toLocalFile(), path);
        EXPECT_EQ(platform_.HelpWindow(), nullptr);
    }
}

TEST_F(HelpViewerTest, WithoutABrowserTheViewerShowsThePageBesideTheProgram) {
    const QString path = PathIn("Help/tesseron.htm");
    Write(path,
          "<html><head><meta charset=\"utf-8\"><title>Cube help</title></head>"
          "<body><h1>Turning the Würfel</h1></body></html>");
    platform_.OpenHelpPage(QFile::encodeName(path).toStdString());

    HelpViewer* viewer = platform_.HelpWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(test::WaitForExposed(viewer));
    EXPECT_EQ(viewer->windowTitle(), "Tesseron help");
    // A window of its own that leaves the program usable.
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_EQ(viewer->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Shown(*viewer), "Turning the Würfel");
}

TEST_F(HelpViewerTest, AMissingPageGivesTheViewerWithTheLineSayingWhere) {
    BrowserStandIn browser; // never asked for a file that is not there
    const QString path = PathIn("Help/tesseron.htm");
    platform_.OpenHelpPage(QFile::encodeName(path).toStdString());

    EXPECT_TRUE(browser.Urls().empty());
    HelpViewer* viewer = platform_.HelpWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(test::WaitForExposed(viewer));
    EXPECT_EQ(Shown(*viewer), MissingHelpText(path));
    EXPECT_TRUE(Shown(*viewer).contains("missing"));
    EXPECT_TRUE(Shown(*viewer).contains(path));
}

TEST_F(HelpViewerTest, OneViewerIsReusedAndShowsThePageAsItIsNow) {
    const QString path = PathIn("Help/tesseron.htm");
    platform_.OpenHelpPage(QFile::encodeName(path).toStdString());
    HelpViewer* viewer = platform_.HelpWindow();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(Shown(*viewer), MissingHelpText(path));

    const auto openAgain = [&] {
        platform_.OpenHelpPage(QFile::encodeName(path).toStdString());
        EXPECT_EQ(platform_.HelpWindow(), viewer);
        EXPECT_EQ(Viewers(), std::vector<HelpViewer*>{viewer});
        EXPECT_TRUE(viewer->isVisible());
    };
    Write(path, "<p>First words</p>");
    openAgain();
    EXPECT_EQ(Shown(*viewer), "First words");
    Write(path, "<p>Second words</p>");
    openAgain();
    EXPECT_EQ(Shown(*viewer), "Second words");

    // Closed from the keyboard, it comes back on the next request.
    ASSERT_TRUE(test::WaitForActive(viewer));
    QTest::keyClick(viewer, Qt::Key_Escape);
    EXPECT_TRUE(test::WaitFor([&] { return !viewer->isVisible(); }));
    QFile::remove(path);
    openAgain();
    EXPECT_EQ(Shown(*viewer), MissingHelpText(path));
}

// Without a window manager nothing activates the main window when the viewer closes: the keys
// would reach no window until a click.
TEST_F(HelpViewerTest, ClosingTheViewerGivesTheKeysBackToTheView) {
    QWidget window;
    auto* view = new CubeView(&window);
    QtPlatform platform(window, *view);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(test::WaitForActive(&window));
    view->setFocus();

    for (const char* howClosed : {"Esc", "close()"}) {
        SCOPED_TRACE(howClosed);
        platform.OpenHelpPage(QFile::encodeName(PathIn("Help/tesseron.htm")).toStdString());
        HelpViewer* viewer = platform.HelpWindow();
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(test::WaitForActive(viewer));
        if (std::string_view(howClosed) == "Esc")
            QTest::keyClick(viewer, Qt::Key_Escape);
        else
            viewer->close();
        EXPECT_TRUE(test::WaitFor([&] {
            return QApplication::activeWindow() == &window && QApplication::focusWidget() == view;
        }));
    }
}

} // namespace
} // namespace tesseron

#include "help_viewer_test.moc"
