// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Place cubies" dialog: the pictures of the removed cubies that fit the tapped slot, one of
// which OK places; Cancel and Esc place none. The core decides which cubies, in what order, and
// what the choice does; the pictures are the core's drawing.

#include <QDialog>
#include <QPixmap>
#include <vector>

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

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The 20 cubie pictures, cubie c at index c: the core's strip drawn through the QImage canvas at
// the given device pixel ratio and cut into its cells, with white made transparent.
std::vector<QPixmap> CubiePictures(double devicePixelRatio);

} // namespace tesseron
