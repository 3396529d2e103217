// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// View > Move list: a narrow panel beside the cube view with the rows of ui/move_list.h, the
// current one marked and the turns that can be redone dimmer. A click on a row goes to the
// input router; the panel never takes the keyboard from the cube view.

#include <QDockWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/move_list.h"

class QListWidget;

namespace tesseron {

class MoveListPanel final : public QDockWidget {
  public:
    explicit MoveListPanel(QWidget* parent = nullptr);

    // Shows the history again when it has changed since the panel last showed it (a hidden
    // panel waits until it is shown). Cheap when nothing changed: the window calls it after
    // every command, tick and input event.
    void Follow();
    // Runs after a click that the core took, for the window to show what changed with it.
    void AfterClick(std::function<void()> after) { afterClick_ = std::move(after); }

    QListWidget& List() const { return *list_; }

  private:
    void ShowRow(int row, const MoveListRow& shown);

    QListWidget* list_ = nullptr;
    std::vector<MoveListRow> rows_; // as the list shows them
    std::uint64_t shownRevision_ = 0;
    bool shownOnce_ = false;
    std::function<void()> afterClick_;
};

} // namespace tesseron
