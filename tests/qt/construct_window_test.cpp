// SPDX-License-Identifier: GPL-3.0-or-later
// Construct mode through the real main window on the offscreen platform: the pop-up at the tap
// point with its greyed items, and the modal "Place cubies" dialog with its pictures.

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "main_window_fixture.h"
#include "model/cube.h"
#include "qt/cube_view.h"
#include "qt/main_window.h"
#include "qt/place_cubies_dialog.h"
#include "qt/qimage_canvas.h"
#include "render/colours.h"
#include "render/projection.h"
#include "support/owned_state.h"
#include "ui/commands.h"
#include "ui/construct.h"
#include "wait_for.h"

namespace tesseron {
namespace {

class ConstructWindow : public test::MainWindowTest {
  protected:
    ConstructWindow() : MainWindowTest(Ready::Exposed) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        window_->MenuAction(CommandConstruct)->trigger();
        ASSERT_EQ(Construct.ConstructMode, true);
    }

    // What the user does while a pop-up or dialog runs its own loop: each step is tried every
    // few milliseconds until it returns true, then the next one.
    void Meanwhile(std::vector<std::function<bool()>> steps) {
        auto* timer = new QTimer(window_.get());
        auto next = std::make_shared<std::size_t>(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, steps, next] {
            if (*next < steps.size() && steps[*next]()) ++*next;
            if (*next == steps.size()) timer->deleteLater();
        });
        timer->start(5);
    }

    // The pop-up, once it is open: picks the item whose text (without its '&') is given.
    static std::function<bool()> Pick(const QString& item) {
        return [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return false;
            for (QAction* a : menu->actions())
                if (a->text().remove(u'&') == item)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return true;
        };
    }

    static PlaceCubiesDialog* OpenDialog() {
        return qobject_cast<PlaceCubiesDialog*>(QApplication::activeModalWidget());
    }

    // A click on a facelet of the cube at rest: a pointer release in construct mode.
    void Tap(int facelet) {
        const Facelet& f = Facelets.Records[facelet];
        int x = 0, y = 0;
        for (int k = 0; k < 4; ++k) {
            x += ScreenPointTable[f.Corner[k]].x;
            y += ScreenPointTable[f.Corner[k]].y;
        }
        tapped_ = QPoint(x / 4, y / 4);
        // Returns once the pop-up, and any dialog it led to, has closed.
        QTest::mouseClick(&window_->View(), Qt::LeftButton, {}, tapped_);
    }

    static std::vector<int> SlotColours(int slot) {
        std::vector<int> colours;
        for (int f : CubieFaceletTable[slot])
            if (f >= 0) colours.push_back(Facelets.Records[f].Colour);
        return colours;
    }

    QPoint tapped_;
};

TEST_F(ConstructWindow, ThePopUpOpensAtTheTapWithItsItemsGreyedAsTheSlotAllows) {
    std::vector<std::pair<QString, bool>> shown;
    QPoint openedAt;
    Meanwhile({[&] {
                   auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                   if (!menu) return false;
                   for (QAction* a : menu->actions()) shown.emplace_back(a->text(), a->isEnabled());
                   openedAt = menu->pos();
                   return true;
               },
               Pick("Delete")});
    Tap(2); // corner slot 0, seen on the Right face
    const std::vector<std::pair<QString, bool>> expected = {
        {"&Place", false}, {"&Delete", true}, {"&Rotate", true}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(openedAt, window_->View().mapToGlobal(tapped_));
    EXPECT_EQ(SlotColours(0), std::vector<int>(3, InteriorColour));
    EXPECT_EQ(Construct.RemovedCubies, 1 << 0);

    // With a cubie out the mode stays on, and so does its check mark.
    QAction* construct = window_->MenuAction(CommandConstruct);
    construct->trigger();
    EXPECT_EQ(Construct.ConstructMode, true);
    EXPECT_TRUE(construct->isChecked());

    // The emptied slot offers Place only; the one corner out goes back without a dialog.
    shown.clear();
    Meanwhile({[&] {
                   auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                   if (!menu) return false;
                   for (QAction* a : menu->actions()) shown.emplace_back(a->text(), a->isEnabled());
                   return true;
               },
               Pick("Place")});
    Tap(18); // the same slot from the Front
    const std::vector<std::pair<QString, bool>> emptied = {
        {"&Place", true}, {"&Delete", false}, {"&Rotate", false}};
    EXPECT_EQ(shown, emptied);
    EXPECT_EQ(Construct.RemovedCubies, 0);
    EXPECT_EQ(IdentifyCubie(0), 0);
    construct->trigger();
    EXPECT_EQ(Construct.ConstructMode, false);
    EXPECT_FALSE(construct->isChecked());
}

TEST_F(ConstructWindow, ThePlaceDialogShowsTheCornersOutAndPlacesTheChosenOne) {
    for (int slot : {4, 0}) {
        owned::Construct.SelectedCubie = slot;
        DispatchCommand(CommandDelete);
    }
    // Esc first: nothing changes.
    int pictures = -1;
    QString title;
    Meanwhile({Pick("Place"), [&] {
                   PlaceCubiesDialog* dialog = OpenDialog();
                   if (!dialog) return false;
                   title = dialog->windowTitle();
                   pictures = dialog->List()->count();
                   QTest::keyClick(dialog, Qt::Key_Escape);
                   return true;
               }});
    Tap(2);
    EXPECT_EQ(title, "Place cubies");
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(Construct.RemovedCubies, (1 << 0) | (1 << 4));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Then the second picture, corner 4 (Bottom, Front, Right: magenta on top), and OK.
    QRgb topOfPicture = 0;
    int cornerAlpha = -1;
    Meanwhile({Pick("Place"), [&] {
                   PlaceCubiesDialog* dialog = OpenDialog();
                   if (!dialog) return false;
                   QListWidgetItem* item = dialog->List()->item(1);
                   const QImage picture = item->icon()
                                              .pixmap(QSize(CubieImageWidth, CubieImageHeight),
                                                      dialog->devicePixelRatioF())
                                              .toImage();
                   topOfPicture = picture.pixel(picture.width() / 2, picture.height() * 7 / 27);
                   cornerAlpha = picture.pixelColor(0, 0).alpha();
                   QTest::mouseClick(dialog->List()->viewport(), Qt::LeftButton, {},
                                     dialog->List()->visualItemRect(item).center());
                   QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
                   return true;
               }});
    Tap(2);
    EXPECT_EQ(topOfPicture, ToQColor(ColourTable[4]).rgb());
    EXPECT_EQ(cornerAlpha, 0); // white is masked out
    EXPECT_EQ(IdentifyCubie(0), 4);
    EXPECT_EQ(Construct.RemovedCubies, 1 << 0);
}

} // namespace
} // namespace tesseron
