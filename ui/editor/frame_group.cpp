/*
 * Lays out the editor for one custom frame definition and copies a FrameDef to and from its
 * controls. It holds no definition itself: it signals a tab change or a click on the save button,
 * and its owner picks the entry for showEntry() and storeEntry(). The item lists send their events
 * through eventFilter(), which refits their font on a resize and keeps stray wheel turns from
 * changing a type. That fitting and widthGrowth() both measure the widest type name, so a longer
 * name affects the two together.
 */
#include "ui/editor/frame_group.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/widgets/font_growth.h"

namespace torvex {

namespace {

constexpr int kItemsPerRow = 6;

// Six lists share a row of about 350 pixels: a narrow arrow and little
// padding leave the longest name, "Uint16", whole beside the arrow.
constexpr char kItemListStyle[] = "QComboBox { padding: 1px 0px 1px 2px; }"
                                  "QComboBox::drop-down { width: 11px; }";

// The order matters: a name's position here is its list index, and showEntry() and storeEntry()
// use that index as the item type number.
QStringList itemTypeNames() {
    QStringList names;
    // The length is passed along because a string_view need not end in a null character.
    for (std::string_view name : kItemTypeNames)
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return names;
}

// The widest item type name in `font`.
int widestTypeName(const QFont& font) {
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& name : itemTypeNames())
        width = std::max(width, metrics.horizontalAdvance(name));
    return width;
}

QLineEdit* makeCodeBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // The box is for display only; its text changes through code, not through typing.
    box->setEnabled(false);
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(34);
    return box;
}

} // namespace

FrameGroup::FrameGroup(QWidget* parent)
    : QGroupBox(QCoreApplication::translate("torvex::FrameGroup", "帧格式设置"), parent), m_tabs(new QTabBar(this)),
      m_enabled(new QCheckBox(QCoreApplication::translate("torvex::FrameGroup", "开关"), this)),
      m_shown(new QCheckBox(QCoreApplication::translate("torvex::FrameGroup", "显示"), this)),
      m_head(makeCodeBox(QStringLiteral("Edit_framehead"), this)),
      m_fun(makeCodeBox(QStringLiteral("Edit_framefun"), this)),
      m_save(new QPushButton(QCoreApplication::translate("torvex::FrameGroup", "保存设置"), this)) {
    setObjectName(QStringLiteral("GroupBox6"));
    m_tabs->setObjectName(QStringLiteral("TabControl_framenum"));
    m_enabled->setObjectName(QStringLiteral("ckb_framenable"));
    m_shown->setObjectName(QStringLiteral("ckb_frameshowenable"));
    m_save->setObjectName(QStringLiteral("btn_saveframeset"));

    m_tabs->setExpanding(true);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setDrawBase(false);
    // Tabs are labelled from 1 but indexed from 0: the tab "3" stands for definition 2.
    for (int i = 0; i < kCustomFrameCount; ++i)
        m_tabs->addTab(QString::number(i + 1));
    // What the boxes always show for the first definition, even before a show.
    m_head->setText(QStringLiteral("88"));
    m_fun->setText(QString::fromStdString(defaultFunText(0)));

    auto* flags = new QHBoxLayout;
    flags->setSpacing(6);
    flags->addWidget(m_enabled);
    flags->addWidget(m_shown);
    flags->addStretch(1);
    flags->addWidget(new QLabel(QCoreApplication::translate("torvex::FrameGroup", "帧头"), this));
    flags->addWidget(m_head);
    flags->addSpacing(4);
    flags->addWidget(new QLabel(QCoreApplication::translate("torvex::FrameGroup", "功能字"), this));
    flags->addWidget(m_fun);

    auto* items = new QGridLayout;
    items->setHorizontalSpacing(2);
    items->setVerticalSpacing(3);
    const QStringList typeNames = itemTypeNames();
    for (int k = 0; k < kItemsPerFrame; ++k) {
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cbb_framedata%1").arg(k + 1));
        list->setEditable(false);
        list->addItems(typeNames);
        // Filling an empty list selects its first name; -1 clears that, so no type appears chosen
        // before a definition is shown.
        list->setCurrentIndex(-1);
        list->setToolTip(QString::number(k + 1)); // the item number
        list->setMinimumWidth(0);
        list->setStyleSheet(QLatin1String(kItemListStyle));
        // With the width hint ignored and no minimum width, the six columns share the row whatever
        // the length of their names.
        list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // A wheel turned over the page must not retype an item on its way.
        list->setFocusPolicy(Qt::StrongFocus);
        // Installed before the layout gives the list its size, so the resize that follows already
        // fits the font.
        list->installEventFilter(this);
        // Items fill row by row: k = 7, the item with tooltip "8", lands in row 1, column 1.
        items->addWidget(list, k / kItemsPerRow, k % kItemsPerRow);
        m_items[static_cast<std::size_t>(k)] = list;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);
    column->addWidget(m_tabs);
    column->addLayout(flags);
    column->addLayout(items);
    column->addLayout(buttons);

    // Connected after the tabs were added, because the first tab added becomes current and would
    // send tabChanged during construction.
    connect(m_tabs, &QTabBar::currentChanged, this, &FrameGroup::tabChanged);
    connect(m_save, &QPushButton::clicked, this, &FrameGroup::saveClicked);
}

void FrameGroup::showEntry(const FrameDef& def, int index) {
    m_enabled->setChecked(def.Enabled);
    m_shown->setChecked(def.Shown);
    m_head->setText(QStringLiteral("88"));
    m_fun->setText(QString::fromStdString(defaultFunText(index)));
    for (int k = 0; k < kItemsPerFrame; ++k) {
        const int type = def.ItemType[static_cast<std::size_t>(k)];
        // A number that is no item type shows as a blank list. storeEntry() then reads -1 from it,
        // so the next store replaces the unknown number with -1.
        m_items[static_cast<std::size_t>(k)]->setCurrentIndex(isItemType(type) ? type : -1);
    }
}

void FrameGroup::storeEntry(FrameDef& def) const {
    def.Enabled = m_enabled->isChecked();
    def.Shown = m_shown->isChecked();
    // showEntry() puts "88" in this box whatever HeadText held, so a store writes "88" back. The
    // function code is not stored at all, since it follows from the index.
    def.HeadText = m_head->text().toStdString();
    for (int k = 0; k < kItemsPerFrame; ++k)
        def.ItemType[static_cast<std::size_t>(k)] =
            m_items[static_cast<std::size_t>(k)]->currentIndex();
}

int FrameGroup::tabIndex() const {
    return m_tabs->currentIndex();
}

void FrameGroup::setTabIndex(int index) {
    // Without the blocker, selecting a tab from code would send tabChanged and look like an
    // operator's change, which arms a commit in the editor column.
    const QSignalBlocker silent(m_tabs);
    m_tabs->setCurrentIndex(index);
}

QComboBox* FrameGroup::itemList(int item) const {
    // The caller has to expect null for a number outside the item range.
    if (item < 0 || item >= kItemsPerFrame)
        return nullptr;
    return m_items[static_cast<std::size_t>(item)];
}

namespace {

// Thirty lists share a row of the group: with a large font the widest type
// name ("Uint16") would be cut, so the list is drawn in a font small enough
// for its field. Its open list keeps the group's font and is as wide as the
// widest name needs.
void fitItemList(QComboBox* list, const QFont& groupFont) {
    QStyleOptionComboBox option;
    // Takes over the list's current rectangle, so the field below is measured at the size just
    // given.
    option.initFrom(list);
    // The style draws the text a pixel inside each side of its field.
    const int field =
        list->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
            .width() -
        2;
    // Each fit starts from the group's font and not from the list's own, so a list that was shrunk
    // gets larger text again when it widens.
    QFont font = groupFont;
    constexpr double kSmallest = 6.0;
    // Goes down in half points until the widest name fits or 6 points are reached; from 6.3 the
    // next step is 6.0, not 5.8. A font set in pixels reports a point size of -1 and is left as it
    // is.
    while (font.pointSizeF() > kSmallest && widestTypeName(font) > field)
        font.setPointSizeF(std::max(kSmallest, font.pointSizeF() - 0.5));
    // Setting a font can start another layout pass, so an unchanged result is not set again.
    if (list->font() != font)
        list->setFont(font);
    QAbstractItemView* view = list->view();
    view->setFont(groupFont);
    // The column hint leaves out the view's frame, so both sides are added: a hint of 50 with a
    // frame of 1 gives 50 + 2 + 4 = 56.
    view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth() + 4);
}

} // namespace

int FrameGroup::widthGrowth() const {
    QFont design = font();
    design.setPointSizeF(kDesignPointSize);
    // Each of the six columns grows by as much as the widest name does: 46 pixels against 40 at
    // the design size gives 36. A smaller font gives 0, not a narrower column.
    return kItemsPerRow * std::max(0, widestTypeName(font()) - widestTypeName(design));
}

bool FrameGroup::eventFilter(QObject* watched, QEvent* event) {
    // The resize is not consumed: after the fit it goes on to the list as usual.
    if (event->type() == QEvent::Resize) {
        if (auto* list = qobject_cast<QComboBox*>(watched))
            fitItemList(list, font());
    }
    if (event->type() == QEvent::Wheel) {
        const auto* list = qobject_cast<QComboBox*>(watched);
        if (list && !list->hasFocus()) {
            // Returning true keeps the event from the list, and ignoring it lets Qt offer it to
            // the parent widgets, so the page can still scroll. A list with focus takes the wheel
            // normally.
            event->ignore();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace torvex
