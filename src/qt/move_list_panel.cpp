// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/move_list_panel.h"

#include <QFont>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "app/input_router.h"
#include "model/history.h"

namespace tesseron {

namespace {

// The widest row the history can hold: its largest number and a two-letter move, in bold as
// the current row is drawn.
constexpr const char* WidestRow = "1024  M'";

} // namespace

MoveListPanel::MoveListPanel(QWidget* parent) : QDockWidget("Move list", parent) {
    setObjectName("MoveList");
    // A fixed part of the window: it can be neither closed, moved nor floated by itself, only
    // through View > Move list, which keeps the setting.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::RightDockWidgetArea);
    // Clicks leave the keyboard with the cube view: the digit keys go on turning the cube.
    setFocusPolicy(Qt::NoFocus);

    list_ = new QListWidget(this);
    list_->setFocusPolicy(Qt::NoFocus);
    // The current row is marked by the core's answer, never by Qt's own selection.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    QFont bold = list_->font();
    bold.setBold(true);
    const int scrollBar = list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    list_->setFixedWidth(QFontMetrics(bold).horizontalAdvance(WidestRow) + scrollBar +
                         2 * list_->frameWidth() + 16);
    setWidget(list_);

    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (OnMoveListClick(list_->row(item)) && afterClick_) afterClick_();
        Follow();
    });
}

void MoveListPanel::ShowRow(int row, const MoveListRow& shown) {
    QListWidgetItem* item = list_->item(row);
    if (!item) {
        item = new QListWidgetItem;
        list_->addItem(item);
    }
    const QString text = QString::fromStdString(shown.Text);
    if (item->text() != text) item->setText(text);
    const bool current = shown.Part == MoveListPart::Current;
    QFont font = list_->font();
    font.setBold(current);
    item->setFont(font);
    const QPalette& p = list_->palette();
    item->setBackground(current ? p.brush(QPalette::Highlight) : QBrush());
    item->setForeground(current                            ? p.brush(QPalette::HighlightedText)
                        : shown.Part == MoveListPart::Redo ? p.brush(QPalette::PlaceholderText)
                                                           : p.brush(QPalette::Text));
    // Beyond undo's reach: greyed, and no click comes from it.
    item->setFlags(shown.Reachable ? Qt::ItemIsEnabled : Qt::NoItemFlags);
}

void MoveListPanel::Follow() {
    if (isHidden() || (shownOnce_ && shownRevision_ == HistoryRevision)) return;
    shownOnce_ = true;
    shownRevision_ = HistoryRevision;
    const std::vector<MoveListRow> rows = MoveListRows();
    const int count = static_cast<int>(rows.size());
    // Only the rows that changed: a turn adds one and moves the mark from the row before it.
    while (list_->count() > count) delete list_->takeItem(list_->count() - 1);
    rows_.resize(std::min(rows_.size(), rows.size()));
    for (int k = 0; k < count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (i < rows_.size() && rows_[i] == rows[i]) continue;
        ShowRow(k, rows[i]);
    }
    rows_ = rows;
    // The current row in sight, also when the user scrolled away from it.
    list_->scrollToItem(list_->item(MoveHistory.HistoryPosition));
}

} // namespace tesseron
