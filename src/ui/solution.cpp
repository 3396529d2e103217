#include "ui/solution.h"

#include <vector>

#include "model/cube.h"
#include "model/history.h"
#include "model/moves.h"

namespace tesseron {

void RunFind() {}

void CancelFind() {}

void ReverseHistory() {
    MoveHistoryState& h = MoveHistory;
    std::vector<std::int8_t> reversed;
    reversed.reserve(static_cast<std::size_t>(h.HistoryLength));
    for (int k = h.HistoryLength; k >= 1; --k) {
        const int inverse = InverseMove(h.Entries[k]);
        ApplyMove(inverse);
        reversed.push_back(static_cast<std::int8_t>(inverse));
    }
    for (int k = 1; k <= h.HistoryLength; ++k) h.Entries[k] = reversed[k - 1];
}

} // namespace tesseron
