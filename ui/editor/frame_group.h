#pragma once

#include <QGroupBox>

#include <array>

#include "link/frame_tables.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace torvex {

// The group "帧格式设置": the controls that hold one frame definition while
// it is edited. It moves values between its controls and one FrameDef; which
// definition that is, and when, is the editor's business.
class FrameGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit FrameGroup(QWidget* parent = nullptr);

    // How much wider than its design the group must be for six lists of a
    // row to show the widest type name whole in a font larger than the design's.
    [[nodiscard]] int widthGrowth() const;

    // Entry index → controls. The head box always shows "88" and the
    // function box the entry's own code, whatever the texts in the table say.
    void showEntry(const FrameDef& def, int index);
    // Controls → entry. FunText is left as it is.
    void storeEntry(FrameDef& def) const;

    [[nodiscard]] QTabBar* tabs() const { return m_tabs; }
    [[nodiscard]] int tabIndex() const;
    void setTabIndex(int index); // silent, as assigning TabIndex in code is
    [[nodiscard]] QCheckBox* enabledBox() const { return m_enabled; }
    [[nodiscard]] QCheckBox* shownBox() const { return m_shown; }
    [[nodiscard]] QLineEdit* headBox() const { return m_head; }
    [[nodiscard]] QLineEdit* funBox() const { return m_fun; }
    // Item list of item k, k = 0 … 29.
    [[nodiscard]] QComboBox* itemList(int item) const;
    [[nodiscard]] QPushButton* saveButton() const { return m_save; }

signals:
    void tabChanged(); // the user selected another frame tab
    void saveClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabBar* m_tabs;
    QCheckBox* m_enabled;
    QCheckBox* m_shown;
    QLineEdit* m_head;
    QLineEdit* m_fun;
    std::array<QComboBox*, kItemsPerFrame> m_items{};
    QPushButton* m_save;
};

} // namespace torvex
