#pragma once
// Where the wave tools put what they draw over the plot, worked out in one
// place so nothing lands on anything else and everything stays inside.
//
// Tables sit in the plot's corners, in the order their tools were added:
// each one against its corner, or below (in a bottom corner: above) any
// table placed before it that it would meet. Marks (the short labels of a
// line or a point: the hold mark's neighbours, the step response's 阶跃 and
// 峰值, the cursors' A and B, the read-out's box) are placed after every
// table, tool by tool: each tool is given what is taken so far and says
// where its marks go, moved clear of it. Every tool asks for the same
// placement, so a tool that repaints alone draws where the others expect it.

#include <QObject>
#include <QRect>

#include <functional>
#include <optional>
#include <vector>

namespace torvex {

enum class OverlayCorner { TopLeft, TopRight, BottomRight };

class OverlayLayout : public QObject {
    Q_OBJECT
public:
    struct TableRequest {
        OverlayCorner corner;
        QSize size;
    };
    using TableSource = std::function<std::optional<TableRequest>()>;
    // Given the plot's area and what is taken, the marks' rectangles.
    using MarkSource =
        std::function<std::vector<QRect>(const QRect& area, const std::vector<QRect>& taken)>;

    struct Placement {
        QRect area;
        std::vector<QRect> tables;             // by table slot; null while not shown
        std::vector<std::vector<QRect>> marks; // by mark slot
        // Every table and mark placed.
        [[nodiscard]] std::vector<QRect> all() const;
    };

    explicit OverlayLayout(QObject* parent = nullptr) : QObject(parent) {}

    // The order in which tables and marks are placed (lower first): nearer
    // the corner, and marks that others move around.
    enum Order {
        kHoldMark = 0,
        kCursors = 10,
        kStatistics = 20,
        kStep = 30,
        kTool = 40,
        kReadout = 100
    };
    // A tool's table or marks; the slot numbers say where to find them.
    int addTable(int order, TableSource source);
    int addMarks(int order, MarkSource source);

    // Worked out once for an area until something changed.
    [[nodiscard]] const Placement& place(const QRect& area) const;
    [[nodiscard]] QRect tableOf(int slot, const QRect& area) const;
    [[nodiscard]] std::vector<QRect> marksOf(int slot, const QRect& area) const;

    // The content of the chart changed (a replot): sizes are asked again.
    void invalidate() { m_valid = false; }
    // A table or a mark changed size, moved, or was shown or hidden: the
    // placement is worked out again and every tool that draws by it redraws.
    void changed();

    static constexpr int kGap = 4; // pixels between two boxes, and from the plot's edge

signals:
    void placementChanged();

private:
    template <class Source> struct Ordered {
        int order;
        Source source;
    };
    std::vector<Ordered<TableSource>> m_tables;
    std::vector<Ordered<MarkSource>> m_marks;
    mutable Placement m_placement;
    mutable bool m_valid = false;
};

// The tables' places in `area` (see above), one per request in the order
// given; a null rectangle for a request that is not there.
[[nodiscard]] std::vector<QRect>
stackTables(const QRect& area,
            const std::vector<std::optional<OverlayLayout::TableRequest>>& requests);

// `wanted` moved up or down, as little as it can be, to where it meets none
// of `taken` and lies inside `area`; failing that, only kept inside `area`.
[[nodiscard]] QRect clearPlace(const QRect& wanted, const std::vector<QRect>& taken,
                               const QRect& area);

// The first of `choices` (in order of preference) that clearPlace can keep
// apart from `taken`, placed; the first one kept inside when none can.
[[nodiscard]] QRect clearPlaceOf(const std::vector<QRect>& choices, const std::vector<QRect>& taken,
                                 const QRect& area);

} // namespace torvex
