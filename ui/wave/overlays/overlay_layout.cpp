/*
 * Works out where tables and marks go over the plot and keeps the result for one area. A request
 * by slot runs place(), which stacks all tables first and then asks each mark source in turn,
 * handing it everything taken so far. The result stands until the area differs, a slot is added,
 * or invalidate() or changed() is called. Sources run while the placement is not yet valid, so a
 * source that asked for a placement itself would recurse without end. The free functions at the
 * end do the geometry and hold no state.
 */
#include "ui/wave/overlays/overlay_layout.h"

#include <algorithm>
#include <cstdlib>

namespace torvex {

namespace {

constexpr int kGap = OverlayLayout::kGap;

// Two boxes closer than the gap count as meeting.
bool meets(const QRect& a, const QRect& b) {
    return !b.isNull() && a.adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2).intersects(b);
}

bool meetsAny(const QRect& box, const std::vector<QRect>& taken) {
    return std::any_of(taken.begin(), taken.end(),
                       [&](const QRect& other) { return meets(box, other); });
}

bool inside(const QRect& box, const QRect& area) {
    return box.top() >= area.top() && box.bottom() <= area.bottom() && box.left() >= area.left() &&
           box.right() <= area.right();
}

// QRect's right edge is left + width - 1, hence the + 1: in an area from 0 to 99 a box 30 wide can
// start at 70 at most. A box larger than the area would give std::clamp a high bound below the low
// one, which is undefined, so the bound is raised and the box starts at the area's left or top
// edge.
QRect keptInside(QRect box, const QRect& area) {
    box.moveLeft(
        std::clamp(box.left(), area.left(), std::max(area.left(), area.right() - box.width() + 1)));
    box.moveTop(
        std::clamp(box.top(), area.top(), std::max(area.top(), area.bottom() - box.height() + 1)));
    return box;
}

// `box` clear of `taken` at the same left edge, or nothing.
std::optional<QRect> clearVertically(const QRect& wanted, const std::vector<QRect>& taken,
                                     const QRect& area) {
    // The left edge is settled here; from now on only the top changes.
    const QRect start = keptInside(wanted, area);
    // The nearest free place is either the start itself or right against one of the taken boxes,
    // so these few tops are enough to try.
    std::vector<int> tops{start.top()};
    for (const QRect& other : taken) {
        if (other.isNull())
            continue;
        tops.push_back(other.bottom() + kGap);               // just below it
        tops.push_back(other.top() - kGap - start.height()); // just above it
    }
    // Nearest first, so the first top that passes is the smallest move. With a start at 50, a
    // height of 20 and a taken box from 40 to 59, the tops are 50, then 63 below, then 16 above.
    std::sort(tops.begin(), tops.end(),
              [&](int a, int b) { return std::abs(a - start.top()) < std::abs(b - start.top()); });
    for (const int top : tops) {
        QRect box = start;
        box.moveTop(top);
        if (inside(box, area) && !meetsAny(box, taken))
            return box;
    }
    return std::nullopt;
}

} // namespace

std::vector<QRect> OverlayLayout::Placement::all() const {
    std::vector<QRect> out;
    for (const QRect& table : tables) {
        if (!table.isNull())
            out.push_back(table);
    }
    for (const auto& own : marks)
        out.insert(out.end(), own.begin(), own.end());
    return out;
}

namespace {

// Slots in the order they are placed: by order, then as added.
template <class Entries> std::vector<std::size_t> placingOrder(const Entries& entries) {
    // Slot numbers are sorted, not the entries, because callers hold on to their slots. Orders 30,
    // 10, 30 give slots 1, 0, 2.
    std::vector<std::size_t> placed(entries.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
        placed[i] = i;
    std::stable_sort(placed.begin(), placed.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].order < entries[b].order;
    });
    return placed;
}

} // namespace

int OverlayLayout::addTable(int order, TableSource source) {
    // The slot is the index in the list, so entries must not be removed or reordered.
    m_tables.push_back({order, std::move(source)});
    m_valid = false;
    return static_cast<int>(m_tables.size()) - 1;
}

int OverlayLayout::addMarks(int order, MarkSource source) {
    m_marks.push_back({order, std::move(source)});
    m_valid = false;
    return static_cast<int>(m_marks.size()) - 1;
}

const OverlayLayout::Placement& OverlayLayout::place(const QRect& area) const {
    if (m_valid && m_placement.area == area)
        return m_placement;
    const std::vector<std::size_t> tableOrder = placingOrder(m_tables);
    // Tables that are not shown keep an empty request, so that stacked[i] still belongs to
    // tableOrder[i].
    std::vector<std::optional<TableRequest>> requests;
    requests.reserve(m_tables.size());
    for (const std::size_t slot : tableOrder)
        requests.push_back(m_tables[slot].source());
    const std::vector<QRect> stacked = stackTables(area, requests);
    m_placement.area = area;
    m_placement.tables.assign(m_tables.size(), QRect());
    std::vector<QRect> taken;
    for (std::size_t i = 0; i < tableOrder.size(); ++i) {
        // Back from placing order to slot order, which is how tableOf looks it up.
        m_placement.tables[tableOrder[i]] = stacked[i];
        if (!stacked[i].isNull())
            taken.push_back(stacked[i]);
    }
    m_placement.marks.assign(m_marks.size(), {});
    for (const std::size_t slot : placingOrder(m_marks)) {
        std::vector<QRect>& own = m_placement.marks[slot];
        own = m_marks[slot].source(area, taken);
        // Later marks must avoid these too, which is why the order decides who gives way.
        taken.insert(taken.end(), own.begin(), own.end());
    }
    m_valid = true;
    return m_placement;
}

QRect OverlayLayout::tableOf(int slot, const QRect& area) const {
    // at() throws for a number that is not a slot, including a negative one, which the cast turns
    // into a huge index.
    return place(area).tables.at(static_cast<std::size_t>(slot));
}

std::vector<QRect> OverlayLayout::marksOf(int slot, const QRect& area) const {
    return place(area).marks.at(static_cast<std::size_t>(slot));
}

void OverlayLayout::changed() {
    // Must come before the signal, or a directly connected tool would read the old placement.
    m_valid = false;
    emit placementChanged();
}

std::vector<QRect>
stackTables(const QRect& area,
            const std::vector<std::optional<OverlayLayout::TableRequest>>& requests) {
    std::vector<QRect> placed(requests.size());
    std::vector<QRect> taken;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // The rectangle stays null and takes no room from the tables after it.
        if (!requests[i] || requests[i]->size.isEmpty())
            continue;
        const auto [corner, size] = *requests[i];
        const bool bottom = corner == OverlayCorner::BottomRight;
        const int left = corner == OverlayCorner::TopLeft ? area.left() + kGap
                                                          : area.right() - kGap - size.width() + 1;
        QRect box(
            QPoint(left, bottom ? area.bottom() - kGap - size.height() + 1 : area.top() + kGap),
            size);
        // Away from the corner past every table it would meet; a table that
        // cannot fit any more stays where it got to.
        for (bool moved = true; moved;) {
            // A move can push the box into a table already checked, so the pass is repeated until
            // nothing moves. Each move goes further from the corner, so the loop ends.
            moved = false;
            for (const QRect& other : taken) {
                if (!meets(box, other))
                    continue;
                if (bottom)
                    box.moveBottom(other.top() - kGap);
                else
                    box.moveTop(other.bottom() + kGap);
                moved = true;
            }
            if ((bottom && box.top() < area.top()) || (!bottom && box.bottom() > area.bottom()))
                break;
        }
        placed[i] = box;
        taken.push_back(box);
    }
    return placed;
}

QRect clearPlace(const QRect& wanted, const std::vector<QRect>& taken, const QRect& area) {
    if (const std::optional<QRect> box = clearVertically(wanted, taken, area))
        return *box;
    return keptInside(wanted, area);
}

QRect clearPlaceOf(const std::vector<QRect>& choices, const std::vector<QRect>& taken,
                   const QRect& area) {
    // A choice is searched over the whole height before the next one is tried: a long move on the
    // preferred side wins over no move on the other.
    for (const QRect& choice : choices) {
        if (const std::optional<QRect> box = clearVertically(choice, taken, area))
            return *box;
    }
    return choices.empty() ? QRect() : keptInside(choices.front(), area);
}

} // namespace torvex
