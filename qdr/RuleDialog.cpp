// The optional rules dialog.
#include "RuleDialog.h"

#include "Auxiliary.h"
#include "MessageBox.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// Edits the optional rules as an int mask, one check box per bit. This table drives the dialog:
// the constructor makes a box from each row, SetChecks copies the mask into the boxes and
// MaskOfBoxes reads it back. A click recomputes the mask through MaskAfterClick and sets all boxes
// again, so that a rule cleared by another one also loses its tick. Closing stores the boxes'
// state in the mask for the caller to read. The ids tie together table, bits, tool tips and the
// _boxes array, so a new rule must extend them all.
constexpr RuleBox Boxes[] = {
    {102, "Victory Points for Leader Casualties", false, 24},
    {103, "Rout Limiting", false, 41},
    {104, "Isolation Rules", false, 58},
    {105, "Manual Defensive Fire", false, 7},
    {106, "Partial Retreats", true, 24},
    {107, "Line Movement Restriction", true, 41},
    {108, "Flank Morale Modifier", true, 58},
    {109, "Melee Terrain Modifiers", false, 92},
    {110, "Optional Fire Results", false, 75},
    {111, "Optional Melee Results", true, 75},
    {112, "Target Density Modifier", false, 126},
    {113, "Column Pass Through Fire", false, 109},
    {114, "Weak Zone-Of-Control", true, 7},
    {115, "Multiple Cavalry Melees", true, 92},
    {116, "Multiple Infantry Melees", true, 109},
    {117, "No Opportunity Fire Against Skirmishers", true, 126},
    {118, "No Retreat Overruns", false, 143},
    {119, "No Melee Eliminations", true, 143},
    {120, "Movement Threat Disorder", false, 160},
    {121, "No Detached Melee", true, 160},
    {122, "Auto Defensive Fire", false, 177},
    {123, "Mixed Organization Penalty", true, 177},
    {124, "Night Movement Fatigue", false, 194},
    {125, "Optional Melee Resolution", true, 194},
    {126, "Column Movement Restriction", false, 211},
    {127, "Strict Line of Sight", true, 211},
    {128, "Push Skirmishers", false, 228},
};

// These two rules exclude each other; MaskAfterClick enforces it.
constexpr int PartialRetreats = 106;
constexpr int NoMeleeEliminations = 119;

// Dialog units to pixels of the dialog font.
constexpr int X(int units) { return units * 3 / 2; }
constexpr int Y(int units) { return units * 13 / 8; }

// Box 102 gives 1 << 1 = 2 and box 128 gives 1 << 27, which still fits in an int.
int BitOfBox(int id) { return 1 << (id - 101); }

} // namespace

std::span<const RuleBox> RuleBoxes() { return Boxes; }

int MaskAfterClick(int mask, int boxId, bool checked)
{
    // The clicked box's own bit is set or cleared first, then the bit of its rival. Ticking 119
    // with 106 on therefore leaves just 119; the last click wins.
    mask = checked ? (mask | BitOfBox(boxId)) : (mask & ~BitOfBox(boxId));
    if (boxId == NoMeleeEliminations) {
        mask &= ~BitOfBox(PartialRetreats);
    } else if (boxId == PartialRetreats) {
        mask &= ~BitOfBox(NoMeleeEliminations);
    }
    return mask;
}

RuleDialog::RuleDialog(const char* templateName, QWidget* parent, int mask, bool readOnly)
    : QDialog(parent), _readOnly(readOnly), _mask(mask)
{
    setObjectName(templateName);
    setWindowTitle("Optional Rules Dialog");
    setFixedSize(X(321), Y(273));
    for (const RuleBox& row : Boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(row.text), this);
        box->setObjectName(QString::number(row.id));
        box->setGeometry(X(row.rightColumn ? 167 : 9), Y(row.y), X(row.id == 105 ? 149 : 150), Y(12));
        // The help text is escaped so that it shows literally inside the markup, and pre-wrap
        // keeps its line breaks.
        box->setToolTip(QStringLiteral("<p style='white-space:pre-wrap; width:400px'>%1</p>")
                            .arg(QString::fromUtf8(RuleHelpText(row.id - 101)).toHtmlEscaped()));
        // clicked is emitted for the user's clicks but not for setChecked, so SetChecks can run
        // inside the handler without calling it again.
        connect(box, &QCheckBox::clicked, this, [this, id = row.id] { OnRuleBox(id); });
        // Box 102 goes to index 1; index 0 stays null because no row has id 101.
        _boxes[static_cast<std::size_t>(row.id - 101)] = box;
    }
    const auto addButton = [this](const char* text, int id, int x) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(id));
        button->setGeometry(X(x), Y(252), X(50), Y(14));
        return button;
    };
    QPushButton* ok = addButton("OK", 1, 69);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(addButton("Default", DefaultButton, 135), &QPushButton::clicked, this, [this] { OnDefault(); });
    connect(addButton("Help", HelpButton, 201), &QPushButton::clicked, this, [] { OpenManual("user.pdf", "9.20"); });
    SetChecks();
}

RuleDialog::~RuleDialog() = default;

QCheckBox* RuleDialog::Box(int id) const
{
    // The result is null for an id outside the range and also for 101, whose slot is never filled.
    return id >= 101 && id <= 128 ? _boxes[static_cast<std::size_t>(id - 101)] : nullptr;
}

void RuleDialog::SetChecks()
{
    for (const RuleBox& row : Boxes) {
        QCheckBox* box = Box(row.id);
        box->setChecked((_mask & BitOfBox(row.id)) != 0);
    }
}

void RuleDialog::OnRuleBox(int id)
{
    // Qt has already toggled the box when this runs, so the old state is put back from _mask
    // before the message appears.
    if (_readOnly) {
        // A read-only box keeps its state whatever was clicked.
        SetChecks();
        MessageBoxX(ReadOnlyText, "Optional Rule Dialog", BoxOk);
        return;
    }
    // The boxes already hold the new tick here, so the mask read from them includes it;
    // MaskAfterClick then settles the excluded rule.
    _mask = MaskAfterClick(MaskOfBoxes(), id, Box(id)->isChecked());
    SetChecks();
}

void RuleDialog::OnDefault()
{
    if (_readOnly) {
        MessageBoxX(ReadOnlyText, "Optional Rule Dialog", BoxOk);
        return;
    }
    // The default mask has neither bit 5 nor bit 18 set, so it respects the exclusion of 106 and
    // 119.
    _mask = DefaultRules;
    SetChecks();
}

int RuleDialog::MaskOfBoxes() const
{
    // The mask is built from zero, so a bit that has no box, such as bit 0, is not carried over
    // from the mask given to the constructor.
    int mask = 0;
    for (const RuleBox& row : Boxes) {
        if (Box(row.id)->isChecked()) {
            mask |= BitOfBox(row.id);
        }
    }
    return mask;
}

void RuleDialog::done(int result)
{
    // Accepting and rejecting both pass through here, so Mask() changes either way and the caller
    // has to look at the result code to tell them apart.
    _mask = MaskOfBoxes();
    QDialog::done(result);
}
