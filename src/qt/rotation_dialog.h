// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Option:rotate": the animation speed slider with its labels, the rotation mode and the slider
// visibility, over OK and Cancel. Esc and the close button cancel.

#include <QDialog>

#include "base/platform.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace tesseron {

class RotationDialog final : public QDialog {
    Q_OBJECT

  public:
    RotationDialog(QWidget* parent, const RotationChoices& shown);

    // What the controls hold now.
    RotationChoices Choices() const;

    QSlider* SpeedSlider() const { return speed_; }
    QGroupBox* RotationGroup() const { return rotation_; }
    QRadioButton* AroundFaces() const { return aroundFaces_; }
    QRadioButton* AroundAxes() const { return aroundAxes_; }
    QCheckBox* HideTrackbars() const { return hideTrackbars_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    QSlider* speed_;
    QGroupBox* rotation_;
    QRadioButton* aroundFaces_;
    QRadioButton* aroundAxes_;
    QCheckBox* hideTrackbars_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tesseron
