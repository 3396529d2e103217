// SPDX-License-Identifier: GPL-3.0-or-later
// The option dialogs and the About box through the real main window on the offscreen platform:
// their controls with their texts in order, the keyboard reaching each of them, and what OK,
// Cancel, Default and Esc leave in the settings, the colour table, the file and on the screen.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/input_router.h"
#include "base/settings.h"
#include "main_window_fixture.h"
#include "qt/about_dialog.h"
#include "qt/colour_dialog.h"
#include "qt/cube_view.h"
#include "qt/main_window.h"
#include "qt/qimage_canvas.h"
#include "qt/rotation_dialog.h"
#include "render/colours.h"
#include "support/owned_state.h"
#include "ui/colour_images.h"
#include "ui/commands.h"
#include "ui/option_dialogs.h"
#include "wait_for.h"

namespace tesseron {
namespace {

// A menu command comes from the active window: the fixture waits until the window is.
class OptionDialogsWindow : public test::MainWindowTest {
  protected:
    // Until the dialog holds the keys and its layout has settled: its layout's geometry covers
    // the whole dialog and stays the same over two passes of the event loop.
    static bool WaitUntilReady(QDialog& dialog) {
        if (!test::WaitForActive(&dialog)) return false;
        QRect last;
        return test::WaitFor([&] {
            const QRect now = dialog.layout() ? dialog.layout()->geometry() : dialog.rect();
            const bool settled = now.isValid() && now == dialog.rect() && now == last;
            last = now;
            return settled;
        });
    }

    // Opens the dialog of a menu command and runs `act` on it once it is in front, active and
    // laid out; `act` must close it. Returns whether it ran.
    template <class Dialog> bool RunDialog(int command, const std::function<void(Dialog&)>& act) {
        bool ran = false;
        auto* timer = new QTimer(window_.get());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act, &ran] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            if (!WaitUntilReady(*dialog)) ADD_FAILURE() << "dialog never active and laid out";
            ran = true;
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->reject();
            }
        });
        timer->start(5);
        window_->MenuAction(command)->trigger(); // returns when the dialog has ended
        return ran;
    }

    // A key to whatever holds the keyboard in the dialog.
    static void Key(QWidget& dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

    // The widgets Tab visits from the first one, once round.
    static std::vector<QWidget*> TabRound(QWidget& dialog, QWidget* first) {
        EXPECT_TRUE(test::FocusOn(first));
        std::vector<QWidget*> visited{dialog.focusWidget()};
        for (int i = 0; i < 20; ++i) {
            Key(dialog, Qt::Key_Tab);
            if (dialog.focusWidget() == visited.front()) break;
            visited.push_back(dialog.focusWidget());
        }
        return visited;
    }

    std::string SettingsPath() const { return programFolder_.Path("Tesseron.ini"); }
    std::string SettingsFile() const {
        std::ifstream in(SettingsPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool SettingsSaved() const { return std::ifstream(SettingsPath()).good(); }

    static QPoint Centre(const QWidget* w, const QWidget& dialog) {
        return w->mapTo(&dialog, w->rect().center());
    }
};

// --- The rotation dialog ---

TEST_F(OptionDialogsWindow, RotationDialogShowsItsControlsInOrder) {
    owned::Settings.AnimationStep =
        7.0; // as from a hand-edited file: shown at the next larger speed
    owned::Settings.RotationMode = 0;
    const bool ran = RunDialog<RotationDialog>(CommandRotateOptions, [&](RotationDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Option:rotate");
        std::vector<QString> labels;
        for (QLabel* l : d.findChildren<QLabel*>()) labels.push_back(l->text());
        EXPECT_EQ(labels, (std::vector<QString>{"Amination speed", "slow", "fast", "off"}));
        const QList<QLabel*> l = d.findChildren<QLabel*>();
        QSlider* speed = d.SpeedSlider();
        EXPECT_EQ(speed->minimum(), 0);
        EXPECT_EQ(speed->maximum(), 7);
        EXPECT_EQ(speed->tickInterval(), 1);
        EXPECT_NE(speed->tickPosition(), QSlider::NoTicks);
        EXPECT_EQ(speed->value(), 3);
        EXPECT_EQ(d.RotationGroup()->title(), "Rotation");
        EXPECT_EQ(d.AroundFaces()->text(), "around the faces");
        EXPECT_EQ(d.AroundAxes()->text(), "around axes XYZ");
        EXPECT_TRUE(d.AroundAxes()->isChecked());
        EXPECT_FALSE(d.AroundFaces()->isChecked());
        EXPECT_EQ(d.HideTrackbars()->text(), "hide trackbars");
        EXPECT_TRUE(d.HideTrackbars()->isChecked());
        EXPECT_EQ(d.OkButton()->text(), "OK");
        EXPECT_EQ(d.CancelButton()->text(), "Cancel");

        // From the top: the title, the speed labels, the slider, the group, the check box, and
        // the buttons side by side.
        const auto top = [&](const QWidget* w) { return Centre(w, d).y(); };
        EXPECT_LT(top(l[0]), top(l[1]));
        EXPECT_EQ(top(l[1]), top(l[2]));
        EXPECT_EQ(top(l[1]), top(l[3]));
        EXPECT_LT(top(l[1]), top(speed));
        EXPECT_LT(top(speed), top(d.RotationGroup()));
        EXPECT_LT(top(d.AroundFaces()), top(d.AroundAxes()));
        EXPECT_LT(top(d.RotationGroup()), top(d.HideTrackbars()));
        EXPECT_LT(top(d.HideTrackbars()), top(d.OkButton()));
        EXPECT_EQ(top(d.OkButton()), top(d.CancelButton()));
        // Across the dialog's inside: the title and "fast" centred, "slow" and "off" at the
        // slider's ends, OK and Cancel centred on the two halves.
        const QRect inside = d.layout()->contentsRect();
        const int left = inside.left(), w = inside.width();
        const auto x = [&](const QWidget* c) { return Centre(c, d).x() - left; };
        EXPECT_NEAR(x(l[0]), w / 2, 2);
        EXPECT_NEAR(x(l[2]), w / 2, 2);
        EXPECT_NEAR(l[1]->mapTo(&d, QPoint(0, 0)).x(), speed->mapTo(&d, QPoint(0, 0)).x(), 2);
        EXPECT_NEAR(l[3]->mapTo(&d, QPoint(l[3]->width(), 0)).x(),
                    speed->mapTo(&d, QPoint(speed->width(), 0)).x(), 2);
        EXPECT_NEAR(x(d.OkButton()), w / 4, 4);
        EXPECT_NEAR(x(d.CancelButton()), 3 * w / 4, 4);
        d.reject();
    });
    EXPECT_TRUE(ran);
}

TEST_F(OptionDialogsWindow, RotationDialogByKeyboardThenOkSavesAndShowsTheSliders) {
    ASSERT_TRUE(WaitForTheScreen());
    const QImage before = Screen();
    const bool ran = RunDialog<RotationDialog>(CommandRotateOptions, [&](RotationDialog& d) {
        // Tab visits the slider, the checked radio button, the check box and the two buttons.
        const std::vector<QWidget*> round = TabRound(d, d.SpeedSlider());
        EXPECT_EQ(round, (std::vector<QWidget*>{d.SpeedSlider(), d.AroundFaces(), d.HideTrackbars(),
                                                d.OkButton(), d.CancelButton()}));
        ASSERT_TRUE(test::FocusOn(d.SpeedSlider()));
        Key(d, Qt::Key_Right); // one step faster
        Key(d, Qt::Key_Tab);
        Key(d, Qt::Key_Down); // the arrows move between the radio buttons
        EXPECT_TRUE(d.AroundAxes()->isChecked());
        Key(d, Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), d.HideTrackbars());
        Key(d, Qt::Key_Space);
        EXPECT_FALSE(d.HideTrackbars()->isChecked());
        Key(d, Qt::Key_Return); // the default button
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(Settings, (SettingsState{15.0, 0, 0}));
    EXPECT_EQ(SettingsFile().substr(0, 35), "AStep=15.000000\nHideBars=0\nRotBy=0\n");
    // The view shows the sliders at once, without waiting for the event loop.
    const QImage after = Screen();
    EXPECT_EQ(after, FreshFrame());
    EXPECT_NE(after, before);
}

TEST_F(OptionDialogsWindow, RotationDialogCancelAndEscChangeNothing) {
    const SettingsState start = Settings;
    for (bool esc : {false, true}) {
        const bool ran = RunDialog<RotationDialog>(CommandRotateOptions, [&](RotationDialog& d) {
            d.SpeedSlider()->setValue(7);
            d.AroundAxes()->setChecked(true);
            d.HideTrackbars()->setChecked(false);
            if (esc)
                Key(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
        });
        ASSERT_TRUE(ran);
        EXPECT_EQ(Settings, start) << (esc ? "Esc" : "Cancel");
        EXPECT_FALSE(SettingsSaved()) << (esc ? "Esc" : "Cancel");
    }
}

// --- The colour dialog ---

TEST_F(OptionDialogsWindow, ColourDialogShowsItsControlsInOrder) {
    const bool ran = RunDialog<ColourDialog>(CommandColourOptions, [&](ColourDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Option:color");
        QListWidget* list = d.List();
        ASSERT_EQ(list->count(), ColourCount);
        for (int i = 0; i < ColourCount; ++i) {
            EXPECT_EQ(list->item(i)->text(), ColourEntryNames[i]);
            const QPixmap picture =
                list->item(i)->icon().pixmap(QSize(ColourImageWidth, ColourImageHeight));
            EXPECT_EQ(picture.deviceIndependentSize().toSize(),
                      QSize(ColourImageWidth, ColourImageHeight))
                << i;
        }
        EXPECT_EQ(list->viewMode(), QListView::IconMode);
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        // Every entry in view, with its whole name.
        for (int i = 0; i < ColourCount; ++i)
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(i))))
                << ColourEntryNames[i];
        // The first entry is selected at the start: its colour, Right's blue, in the sliders
        // and the swatch.
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_TRUE(list->item(0)->isSelected());
        const char* names[3] = {"Red", "Green", "Blue"};
        const int blue[3] = {0, 0, 255};
        for (int part = 0; part < 3; ++part) {
            EXPECT_EQ(d.SliderLabel(part)->text(), names[part]);
            EXPECT_EQ(d.Slider(part)->minimum(), 0);
            EXPECT_EQ(d.Slider(part)->maximum(), 255);
            EXPECT_EQ(d.Slider(part)->value(), blue[part]);
        }
        EXPECT_EQ(d.Swatch()->Colour(), std::optional<ColourRef>(0xff0000));
        EXPECT_EQ(d.OkButton()->text(), "OK");
        EXPECT_EQ(d.DefaultButton()->text(), "Default");
        EXPECT_EQ(d.CancelButton()->text(), "CANCEL");

        // The list on the left half; on the right each slider under its centred name, then the
        // swatch; the three buttons below, one size, in a centred row.
        const int w = d.width();
        EXPECT_LT(Centre(list, d).x(), w / 2);
        QWidget* column[7] = {d.SliderLabel(0), d.Slider(0), d.SliderLabel(1), d.Slider(1),
                              d.SliderLabel(2), d.Slider(2), d.Swatch()};
        for (int k = 0; k < 7; ++k) {
            EXPECT_GT(column[k]->mapTo(&d, QPoint(0, 0)).x(), w / 2 - 8) << k;
            if (k > 0) {
                EXPECT_LT(Centre(column[k - 1], d).y(), Centre(column[k], d).y()) << k;
            }
        }
        EXPECT_NEAR(Centre(d.SliderLabel(0), d).x(), Centre(d.Slider(0), d).x(), 2);
        EXPECT_LT(Centre(d.Swatch(), d).y(), Centre(d.OkButton(), d).y());
        EXPECT_LT(Centre(d.OkButton(), d).x(), Centre(d.DefaultButton(), d).x());
        EXPECT_LT(Centre(d.DefaultButton(), d).x(), Centre(d.CancelButton(), d).x());
        EXPECT_NEAR(Centre(d.DefaultButton(), d).x(), w / 2, 2);
        EXPECT_EQ(d.OkButton()->size(), d.DefaultButton()->size());
        EXPECT_EQ(d.OkButton()->size(), d.CancelButton()->size());
        d.reject();
    });
    EXPECT_TRUE(ran);
}

TEST_F(OptionDialogsWindow, ColourDialogEditsAWorkingCopyUntilOk) {
    owned::ColourTable[BackgroundColour] = 0x0a0b0c;
    CreateDrawingObjects();
    const ColourTableType table = ColourTable;
    const bool ran = RunDialog<ColourDialog>(CommandColourOptions, [&](ColourDialog& d) {
        // A click on "BackGround": the sliders load its colour, which stays as it was.
        QListWidget* list = d.List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(BackgroundColour)).center());
        EXPECT_EQ(list->currentRow(), BackgroundColour);
        EXPECT_EQ(d.Slider(0)->value(), 0x0c);
        EXPECT_EQ(d.Slider(1)->value(), 0x0b);
        EXPECT_EQ(d.Slider(2)->value(), 0x0a);
        EXPECT_EQ(ColourWork.Working, table);
        EXPECT_EQ(d.Swatch()->Colour(), std::optional<ColourRef>(0x0a0b0c));
        // A click beside the items keeps the entry selected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->viewport()->rect().bottomRight() - QPoint(3, 3));
        EXPECT_TRUE(list->item(BackgroundColour)->isSelected());

        // Tab to the green slider, End: only the selected entry's working colour changes.
        ASSERT_TRUE(test::FocusOn(d.Slider(0)));
        Key(d, Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), d.Slider(1));
        Key(d, Qt::Key_End);
        ColourTableType expected = table;
        expected[BackgroundColour] = 0x0aff0c;
        EXPECT_EQ(ColourWork.Working, expected);
        EXPECT_EQ(d.Swatch()->Colour(), std::optional<ColourRef>(0x0aff0c));
        EXPECT_EQ(ColourTable, table);

        // The keys walk the list too: "Lines" loads without writing back.
        ASSERT_TRUE(test::FocusOn(list));
        Key(d, Qt::Key_Right);
        EXPECT_EQ(list->currentRow(), LinesColour);
        EXPECT_EQ(d.Slider(0)->value(), 0x80);
        EXPECT_EQ(ColourWork.Working, expected);
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ran);
    EXPECT_EQ(ColourTable[BackgroundColour], 0x0aff0cu);
    EXPECT_EQ(FaceBrush(BackgroundColour), (Brush{0x0aff0c, false}));
    EXPECT_NE(SettingsFile().find("\nColor6=720652\n"), std::string::npos) << SettingsFile();
    // The new background is on the screen at once.
    const QImage screen = Screen();
    EXPECT_EQ(screen, FreshFrame());
    EXPECT_EQ(screen.pixelColor(2, 2), QColor(0x0c, 0xff, 0x0a));
}

TEST_F(OptionDialogsWindow, ColourDialogDefaultMovesTheSlidersAndCancelDropsEverything) {
    owned::ColourTable[LinesColour] = 0x000000;
    owned::ColourTable[0] = 0x123456;
    CreateDrawingObjects();
    const ColourTableType table = ColourTable;
    window_->Services().InvalidateAll();
    window_->Services().UpdateWindow();
    ASSERT_TRUE(WaitForTheScreen());
    const QImage before = Screen();
    for (bool esc : {false, true}) {
        const bool ran = RunDialog<ColourDialog>(CommandColourOptions, [&](ColourDialog& d) {
            d.SelectEntry(LinesColour);
            EXPECT_EQ(d.Slider(0)->value(), 0);
            QTest::mouseClick(d.DefaultButton(), Qt::LeftButton);
            // Lines' default grey in the sliders and the swatch; every entry at its default.
            for (int part = 0; part < 3; ++part) EXPECT_EQ(d.Slider(part)->value(), 0x80);
            EXPECT_EQ(d.Swatch()->Colour(), std::optional<ColourRef>(0x808080));
            ColourTableType defaults;
            SetDefaultColours(defaults);
            EXPECT_EQ(ColourWork.Working, defaults);
            d.Slider(2)->setValue(0x40);
            if (esc)
                Key(d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
        });
        ASSERT_TRUE(ran);
        EXPECT_EQ(ColourTable, table) << (esc ? "Esc" : "CANCEL");
        EXPECT_EQ(LinesPen(), (Pen{0x000000, 3, false}));
        EXPECT_FALSE(SettingsSaved());
        EXPECT_EQ(Screen(), before);
    }
}

// --- The About box ---

TEST_F(OptionDialogsWindow, AboutShowsTitleCreditsAndVersionAndClosesWithOkOrEsc) {
    for (bool esc : {false, true}) {
        const bool ran = RunDialog<AboutDialog>(CommandAbout, [&](AboutDialog& d) {
            EXPECT_EQ(d.windowTitle(), "About Tesseron");
            EXPECT_EQ(d.Title()->text(), "Tesseron");
            EXPECT_TRUE(d.Text()->text().contains(QString("Version ") + ProgramVersion()))
                << d.Text()->text().toStdString();
            EXPECT_EQ(d.OkButton()->text(), "OK");
            EXPECT_EQ(d.findChildren<QPushButton*>().size(), 1);
            EXPECT_LT(Centre(d.Text(), d).y(), Centre(d.OkButton(), d).y());
            EXPECT_NEAR(Centre(d.OkButton(), d).x(), d.width() / 2, 2);
            if (esc)
                Key(d, Qt::Key_Escape);
            else
                Key(d, Qt::Key_Return);
        });
        EXPECT_TRUE(ran) << (esc ? "Esc" : "OK");
    }
    EXPECT_FALSE(SettingsSaved());
}

} // namespace
} // namespace tesseron
