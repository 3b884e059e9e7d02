// The modeless dialog in which the player gives the order of a leader whom the
// computer opponent leaves to the player under command control, and the orders of
// its subordinate formations; a right click on the map sets the objective.
#pragma once

#include "AIOrder.h"
#include "XCList.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <optional>
#include <string>

class AI;
class QButtonGroup;
class QImage;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class OrderDialog : public QDialog {
    Q_OBJECT
public:
    // The leaders' portraits come from the sheet (not owned; none when null).
    OrderDialog(const AI& engine, const QImage* portraits, QWidget* parent);
    ~OrderDialog() override;

    // changed: the order being edited changed; ok: the player gave the orders.
    void SetCallbacks(std::function<void()> changed, std::function<void()> ok);

    void Load(const AIOrder& order, const XCList<AIOrder>& subOrders);
    // Row 0 (or no row) is the main order, row n the n-th sub-order.
    AIOrder& CurrentOrder();
    // The objective of the current order, unless it has no order.
    void SetObjective(int x, int y);
    void GetOrder(AIOrder& order, XCList<AIOrder>& subOrders) const;
    bool Editing() const { return _editing; }

    // The radio button number of an order kind.
    static int KindButton(int kind);
    // "(x, y)", or "None" for no hex.
    static std::string HexText(const HexPos& hex);
    // The size and the health ("75%") of a group summary's totals.
    static std::string SizeText(int strength, int subStrength);
    static std::string HealthText(int strength, int subStrength, int effective, int subEffective);
    // The portrait's cell of the sheet; none when it lies outside the picture.
    static std::optional<QRect> PortraitCell(int number, const QSize& sheet);

    QListWidget* List() const { return _list; }
    QRadioButton* KindRadio(int kind) const;
    QLineEdit* Field(int id) const;
    QLabel* LeaderName() const { return _leaderName; }

protected:
    void accept() override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnRowChanged();
    void OnKindChosen(int kind);
    void ShowOrderFields(const AIOrder& order);
    void ShowGroupStats(const Item* item);
    void Changed();

    const AI& _engine;
    const QImage* _portraits;
    AIOrder _order;
    XCList<AIOrder> _subOrders;
    QLabel* _leaderName;
    QListWidget* _list;
    QButtonGroup* _kinds;
    QLineEdit* _objectiveEdit;
    QLineEdit* _locationEdit;
    QLineEdit* _sizeEdit;
    QLineEdit* _healthEdit;
    std::function<void()> _changed;
    std::function<void()> _ok;
    HexPos _objective;
    bool _editing = false;
    bool _placed = false;
};
