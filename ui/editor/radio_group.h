#pragma once

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;

namespace torvex {

// A captioned group of radio entries "1" … count, filled column by column.
// itemIndex() is the selected entry or −1 when none is. Setting it in code
// brings the value into range (−1 … count − 1) and is silent; clicked() is
// emitted when the user selects another entry.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, int count, int columns, QWidget* parent = nullptr);

    [[nodiscard]] int count() const;
    [[nodiscard]] int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);
    [[nodiscard]] QRadioButton* entry(int index) const;

    // Room for every entry in the group's own font: a layout that gives the
    // group at least this never has it draw its entries smaller.
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onEntryClicked(int index);
    // The entries' font, as large as the group's but small enough that the
    // rows and columns fit the room the group was given.
    void fitEntries();

    QButtonGroup* m_entries;
    int m_rows;
    int m_columns;
    int m_itemIndex = -1;
};

} // namespace torvex
