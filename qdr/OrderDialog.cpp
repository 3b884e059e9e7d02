// The dialog of the orders of a leader under command control.
#include "OrderDialog.h"

#include "AI.h"
#include "AIOrderKind.h"
#include "GameDialogButtons.h"
#include "Item.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Lets the player edit a leader's order and those of the subordinate formations on private copies.
// Load takes the copies and fills the list; the selected row then decides, through CurrentOrder,
// which copy the radio buttons and SetObjective change. The owner learns of edits through the
// changed callback and fetches the copies with GetOrder, as nothing here writes to the engine.
// Accepting and rejecting both end the editing and hide the window, which stays alive for the next
// Load.
struct KindRow {
    int kind;
    int button;
    const char* text;
};

// In the order of the buttons in the group box.
constexpr KindRow KindRows[] = {
    {AIOrderKind::AttackExtreme, 103, "Attack (Extreme)"},
    {AIOrderKind::Attack, 104, "Attack"},
    {AIOrderKind::NoOrder, 105, "No Order"},
    {AIOrderKind::Defend, 106, "Defend"},
    {AIOrderKind::DefendExtreme, 107, "Defend (Extreme)"},
};

const QRect PortraitArea(4, 4, 47, 59);

QLineEdit* ReadOnlyField(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setReadOnly(true);
    return edit;
}

// Searches the engine's groups one by one, comparing item addresses. The result points into the
// engine's own list, so use it at once and don't keep it; null means that no group belongs to the
// item.
const AIGroup* FindGroup(const AI& engine, const Item* item)
{
    for (const auto* node = engine.Orders().Groups().First(); node; node = node->_next) {
        if (node->_item.item == item) {
            return &node->_item;
        }
    }
    return nullptr;
}

} // namespace

OrderDialog::OrderDialog(const AI& engine, const QImage* portraits, QWidget* parent)
    : QDialog(parent, Qt::Tool), _engine(engine), _portraits(portraits)
{
    setObjectName("OrderDialog");
    setWindowTitle("Order Dialog");
    setModal(false);
    _leaderName = new QLabel("Leader Name", this);
    _leaderName->setObjectName("112");
    _list = new QListWidget(this);
    _list->setObjectName("102");
    auto* box = new QGroupBox("Order Type", this);
    box->setObjectName("101");
    auto* boxLayout = new QVBoxLayout(box);
    _kinds = new QButtonGroup(this);
    for (const KindRow& row : KindRows) {
        auto* button = new QRadioButton(row.text, box);
        button->setObjectName(QString::number(row.button));
        // The order kind serves as the button's id, so idClicked delivers a kind directly and
        // button(kind) finds the radio button.
        _kinds->addButton(button, row.kind);
        boxLayout->addWidget(button);
    }
    _objectiveEdit = ReadOnlyField(this, 108);
    _locationEdit = ReadOnlyField(this, 109);
    _sizeEdit = ReadOnlyField(this, 110);
    _healthEdit = ReadOnlyField(this, 111);
    auto* fields = new QFormLayout;
    fields->addRow("Location", _locationEdit);
    fields->addRow("Size", _sizeEdit);
    fields->addRow("Health", _healthEdit);
    fields->addRow("Objective", _objectiveEdit);
    auto* head = new QHBoxLayout;
    // Keeps the name clear of the portrait, which paintEvent draws straight onto the dialog
    // outside any layout. The area's right edge is 4 + 47 - 1 = 50, so the spacing is 54 pixels.
    head->addSpacing(PortraitArea.right() + 4);
    head->addWidget(_leaderName, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(_list, 1);
    middle->addWidget(box);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addSpacing(PortraitArea.height() - 20);
    layout->addLayout(middle);
    layout->addLayout(fields);
    layout->addLayout(MakeGameDialogButtons(*this, true, "9.22"));
    connect(_list, &QListWidget::currentRowChanged, this, [this] { OnRowChanged(); });
    // idClicked comes from user clicks, not from setChecked, so showing an order doesn't count as
    // choosing a kind.
    connect(_kinds, &QButtonGroup::idClicked, this, [this](int kind) { OnKindChosen(kind); });
}

OrderDialog::~OrderDialog() = default;

void OrderDialog::SetCallbacks(std::function<void()> changed, std::function<void()> ok)
{
    _changed = std::move(changed);
    _ok = std::move(ok);
}

int OrderDialog::KindButton(int kind)
{
    for (const KindRow& row : KindRows) {
        if (row.kind == kind) {
            return row.button;
        }
    }
    // Returned for a kind that has no radio button.
    return 0;
}

std::string OrderDialog::HexText(const HexPos& hex)
{
    if (hex == HexPos()) {
        return "None";
    }
    return "(" + std::to_string(hex.x) + ", " + std::to_string(hex.y) + ")";
}

std::string OrderDialog::SizeText(int strength, int subStrength) { return std::to_string(strength + subStrength); }

std::string OrderDialog::HealthText(int strength, int subStrength, int effective, int subEffective)
{
    // Summed in 64 bits, so neither the sums nor the multiplication by 100 overflows an int. With
    // strengths 60 and 20 and effective values 40 and 20 this gives 60 * 100 / 80 = 75%. The
    // division drops fractions, and a size of 0 reads as 0%.
    const long long size = static_cast<long long>(strength) + subStrength;
    const long long health = size == 0 ? 0 : (static_cast<long long>(effective) + subEffective) * 100 / size;
    return std::to_string(health) + "%";
}

std::optional<QRect> OrderDialog::PortraitCell(int number, const QSize& sheet)
{
    if (number < 0) {
        return std::nullopt;
    }
    // The sheet holds twelve portraits to a row. Number 14 is column 2 of row 1, so its cell
    // starts at x = 94, y = 59. A cell that lies even partly outside the sheet is refused below.
    const QRect cell(number % 12 * PortraitArea.width(), number / 12 * PortraitArea.height(), PortraitArea.width(),
                     PortraitArea.height());
    if (!QRect(QPoint(0, 0), sheet).contains(cell)) {
        return std::nullopt;
    }
    return cell;
}

void OrderDialog::Load(const AIOrder& order, const XCList<AIOrder>& subOrders)
{
    _editing = true;
    _order = order;
    _subOrders = subOrders;
    _leaderName->setText(QString::fromUtf8(_order.leader.DisplayName().Text()));
    // Clearing and filling the list would move the current row and run OnRowChanged on a
    // half-built list. Signals stay off until row 0 is set, and the handler is then called once by
    // hand.
    _list->blockSignals(true);
    _list->clear();
    // An order without an item still gets a row, with an empty name, so that row numbers keep
    // matching positions in the sub-order list.
    const auto nameOf = [](const AIOrder& o) { return QString::fromUtf8(o.item ? o.item->Name().Text() : ""); };
    _list->addItem(nameOf(_order));
    for (const auto* node = _subOrders.First(); node; node = node->_next) {
        _list->addItem(nameOf(node->_item));
    }
    _list->setCurrentRow(0);
    _list->blockSignals(false);
    OnRowChanged();
    // Placed near the lower right corner the first time; later loads leave the window where the
    // player moved it. On a screen 1920 wide a frame of 400 starts at x = 1500.
    if (!_placed) {
        _placed = true;
        adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.width() - frameGeometry().width() - 20, area.height() - frameGeometry().height() - 60);
        }
    }
    show();
    update();
}

AIOrder& OrderDialog::CurrentOrder()
{
    const int row = _list->currentRow();
    if (row >= 1) {
        // Row 0 is the main order, so the row number serves directly as the one-based position of
        // a sub-order. The returned reference points into this dialog's copies and must not be
        // kept across a Load.
        if (auto* node = _subOrders.Item(row)) {
            return node->_item;
        }
    }
    return _order;
}

void OrderDialog::OnRowChanged()
{
    const AIOrder shown = CurrentOrder();
    ShowOrderFields(shown);
    ShowGroupStats(shown.item);
    // Also runs on Load and on a mere change of row, so the callback doesn't prove that an order
    // was edited.
    Changed();
}

void OrderDialog::ShowOrderFields(const AIOrder& order)
{
    if (QAbstractButton* button = _kinds->button(order.kind)) {
        button->setChecked(true);
    }
    // Remembered so that OnKindChosen can change the kind and keep the objective.
    _objective = order.objective;
    _objectiveEdit->setText(QString::fromStdString(HexText(order.objective)));
    _locationEdit->setText(QString::fromStdString(HexText(order.leaderHex)));
}

void OrderDialog::ShowGroupStats(const Item* item)
{
    const AIGroup* group = item ? FindGroup(_engine, item) : nullptr;
    // Stands in when there is no group, so the fields are rewritten and don't keep the previous
    // row's figures.
    const AIGroup none;
    const AIGroup& g = group ? *group : none;
    _sizeEdit->setText(QString::fromStdString(SizeText(g.strength, g.subStrength)));
    _healthEdit->setText(QString::fromStdString(HealthText(g.strength, g.subStrength, g.effective, g.subEffective)));
}

void OrderDialog::OnKindChosen(int kind)
{
    CurrentOrder().SetTarget(kind, _objective.x, _objective.y, 0);
    if (kind != AIOrderKind::NoOrder) {
        Changed();
    }
}

void OrderDialog::SetObjective(int x, int y)
{
    AIOrder& order = CurrentOrder();
    // An order of kind NoOrder takes no objective, so the player must choose another kind first.
    if (order.kind == AIOrderKind::NoOrder) {
        return;
    }
    order.SetTarget(order.kind, x, y, 0);
    ShowOrderFields(order);
    Changed();
}

void OrderDialog::GetOrder(AIOrder& order, XCList<AIOrder>& subOrders) const
{
    order = _order;
    subOrders = _subOrders;
}

void OrderDialog::Changed()
{
    if (_changed) {
        _changed();
    }
}

void OrderDialog::accept()
{
    if (_editing) {
        // Cleared before the callbacks, so they find Editing() false and a repeated accept doesn't
        // report again. Changed comes before ok, and both run while the copies still hold the
        // player's orders.
        _editing = false;
        Changed();
        if (_ok) {
            _ok();
        }
    }
    hide();
}

void OrderDialog::reject()
{
    if (_editing) {
        _editing = false;
        // The owner is told that editing ended, but ok isn't called; that is what sets a cancel
        // apart from an accept.
        Changed();
    }
    hide();
}

void OrderDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The portrait belongs to the main order's leader and stays the same when a sub-order is
    // selected.
    if (!_portraits || _portraits->isNull() || !_order.leader.item) {
        return;
    }
    if (const std::optional<QRect> cell = PortraitCell(_order.leader.item->Number(), _portraits->size())) {
        QPainter painter(this);
        painter.drawImage(PortraitArea, *_portraits, *cell);
    }
}

QRadioButton* OrderDialog::KindRadio(int kind) const { return qobject_cast<QRadioButton*>(_kinds->button(kind)); }

QLineEdit* OrderDialog::Field(int id) const
{
    switch (id) {
    case 108: return _objectiveEdit;
    case 109: return _locationEdit;
    case 110: return _sizeEdit;
    case 111: return _healthEdit;
    default: return nullptr;
    }
}
