// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Place cubies" dialog: the pictures of the removed cubies that fit the tapped slot, one of
// which OK places; Cancel and Esc place none. The core decides which cubies, in what order, and
// what the choice does; the pictures are the core's drawing.

#include <QDialog>
#include <QPixmap>
#include <vector>

#include "render/colours.h"

class QListWidget;
class QPushButton;

namespace tesseron {

class PlaceCubiesDialog final : public QDialog {
    Q_OBJECT

  public:
    // Lists the cubies in the given order; pictures holds one per cubie number 0..19
    // (CubiePictures). Numbers without a picture are left out.
    PlaceCubiesDialog(QWidget* parent, const std::vector<int>& cubies,
                      const std::vector<QPixmap>& pictures);

    // The cubie of the selected picture, or -1 when none is selected.
    int ChosenCubie() const;

    QListWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Room for every picture without scrolling, for the whole caption in the title bar and for
    // the two buttons side by side.
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The pictures are shown this many times the core's cells in logical pixels, drawn at that
// scale (not enlarged), so that their colours read at a glance.
constexpr int CubiePictureZoom = 2;
QSize CubiePictureSize();

// The 20 cubie pictures, cubie c at index c: the core's strip drawn through the QImage canvas at
// the given device pixel ratio times the zoom and cut into its cells, with white made
// transparent.
std::vector<QPixmap> CubiePictures(double devicePixelRatio);

// The pictures drawn on first need and kept while they show what the core would draw: the
// colour dialog's OK changes the colour table, a move to another screen the pixel ratio, and
// either draws them again.
class CubiePictureSet {
  public:
    const std::vector<QPixmap>& For(double devicePixelRatio);

  private:
    std::vector<QPixmap> pictures_;
    ColourTableType colours_{};
    double ratio_ = 0;
};

} // namespace tesseron
