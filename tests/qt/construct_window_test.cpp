// SPDX-License-Identifier: GPL-3.0-or-later
// Construct mode through the real main window on the offscreen platform: the pop-up at the tap
// point with its greyed items, and the modal "Place cubies" dialog with its pictures.

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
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

    // The picture of an item as the list shows it, and the colour in the middle of its top face.
    static QImage PictureOf(PlaceCubiesDialog* dialog, int item) {
        return dialog->List()
            ->item(item)
            ->icon()
            .pixmap(dialog->List()->iconSize(), dialog->devicePixelRatioF())
            .toImage();
    }
    static QRgb TopOf(const QImage& picture) {
        return picture.pixel(picture.width() / 2, picture.height() * 7 / 27);
    }

    // Takes the given slots' cubies out.
    static void DeleteSlots(std::initializer_list<int> taken) {
        for (int slot : taken) {
            owned::Construct.SelectedCubie = slot;
            DispatchCommand(CommandDelete);
        }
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
    DeleteSlots({4, 0});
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
                   const QImage picture = PictureOf(dialog, 1);
                   topOfPicture = TopOf(picture);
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

TEST_F(ConstructWindow, ThePicturesShowTheColoursOfTheMomentTheDialogOpens) {
    DeleteSlots({4, 0});
    // Corner 4 shows the Bottom colour on top, first as shipped, then as the colour dialog's OK
    // sets it.
    std::vector<QRgb> tops;
    const auto lookAndClose = [&] {
        PlaceCubiesDialog* dialog = OpenDialog();
        if (!dialog) return false;
        tops.push_back(TopOf(PictureOf(dialog, 1)));
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    };
    Meanwhile({Pick("Place"), lookAndClose});
    Tap(2);
    ColourTableType table = ColourTable;
    table[4] = 0x2060a0;
    SetColourTable(table);
    Meanwhile({Pick("Place"), lookAndClose});
    Tap(2);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0], QColor(255, 0, 255).rgb());
    EXPECT_EQ(tops[1], ToQColor(0x2060a0).rgb());
}

TEST_F(ConstructWindow, ThePlaceDialogHoldsItsCaptionAndAllItsPicturesAtAReadableSize) {
    DeleteSlots({0, 1, 2, 3, 4, 5, 6, 7});
    DeleteSlots({8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    for (const auto& [slot, count] : {std::pair{0, 8}, std::pair{8, 12}}) {
        SCOPED_TRACE(slot);
        owned::Construct.SelectedCubie = slot;
        int shown = -1, hidden = -1;
        QSize size, iconSize, pictureSize;
        int captionNeeds = 0;
        Meanwhile({[&] {
            PlaceCubiesDialog* dialog = OpenDialog();
            if (!dialog) return false;
            size = dialog->size();
            QListWidget* list = dialog->List();
            iconSize = list->iconSize();
            pictureSize = list->item(0)->icon().availableSizes().value(0);
            shown = list->count();
            hidden = 0;
            for (int i = 0; i < list->count(); ++i)
                hidden += !list->viewport()->rect().contains(list->visualItemRect(list->item(i)));
            QFont bold = dialog->font();
            bold.setBold(true);
            const QFontMetrics caption(bold);
            captionNeeds = caption.horizontalAdvance(dialog->windowTitle()) + 8 * caption.height();
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        }});
        DispatchCommand(CommandPlace);
        EXPECT_EQ(shown, count);
        EXPECT_EQ(hidden, 0); // no scrolling to find a cubie
        // Twice the 23 by 27 cells, drawn at that size.
        EXPECT_EQ(iconSize, QSize(2 * CubieImageWidth, 2 * CubieImageHeight));
        EXPECT_EQ(pictureSize, iconSize);
        // The caption and the window's buttons beside it.
        EXPECT_GE(size.width(), captionNeeds);
        EXPECT_LE(size.width(), 600);
        EXPECT_LE(size.height(), 600);
    }
}

TEST(CubiePictures, AreDrawnAtTheScreensPixelRatio) {
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const std::vector<QPixmap> pictures = CubiePictures(ratio);
        ASSERT_EQ(pictures.size(), std::size_t{CubieCount});
        EXPECT_EQ(pictures[0].deviceIndependentSize().toSize(), CubiePictureSize());
        EXPECT_EQ(pictures[0].size(), CubiePictureSize() * ratio);
    }
    // Kept while nothing changes, drawn again for another ratio or other colours.
    CubiePictureSet set;
    const qint64 first = set.For(1.0)[0].cacheKey();
    EXPECT_EQ(set.For(1.0)[0].cacheKey(), first);
    EXPECT_NE(set.For(2.0)[0].cacheKey(), first);
}

} // namespace
} // namespace tesseron
