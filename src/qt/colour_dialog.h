// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Option:color": the list of the nine colour entries with their pictures, the sliders "Red",
// "Green" and "Blue" with the swatch of the selected entry's colour, and OK, Default and CANCEL.
// What the user does goes to the core (ui/option_dialogs.h); the core moves the sliders and
// fills the swatch through the platform. Esc and the close button cancel.

#include <QDialog>
#include <QWidget>
#include <array>
#include <optional>

#include "base/geometry.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace tesseron {

// The rectangle that shows a colour; empty until it has one.
class ColourSwatch final : public QWidget {
  public:
    explicit ColourSwatch(QWidget* parent);
    void Show(ColourRef colour);
    std::optional<ColourRef> Colour() const { return colour_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<ColourRef> colour_;
};

class ColourDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit ColourDialog(QWidget* parent);

    // Selects an entry of the list, as a click on it would.
    void SelectEntry(int entry);
    void ShowSliders(int red, int green, int blue);
    void ShowSwatch(ColourRef colour);

    QListWidget* List() const { return list_; }
    // 0 red, 1 green, 2 blue.
    QSlider* Slider(int part) const { return sliders_[part]; }
    QLabel* SliderLabel(int part) const { return labels_[part]; }
    ColourSwatch* Swatch() const { return swatch_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* DefaultButton() const { return default_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void SlidersMoved();

    QListWidget* list_;
    std::array<QSlider*, 3> sliders_{};
    std::array<QLabel*, 3> labels_{};
    ColourSwatch* swatch_;
    QPushButton* ok_;
    QPushButton* default_;
    QPushButton* cancel_;
};

} // namespace tesseron
