// The optional rules dialog: the battle's rule mask as 27 check boxes, each
// with a tool tip that explains its rule. Editable when a scenario is opened;
// read-only from the Settings menu.
#pragma once

#include <QDialog>

#include <array>
#include <span>

class QCheckBox;

// One box of the dialog.
struct RuleBox {
    int id; // 102 .. 128: the box of rule bit id - 101
    const char* text;
    bool rightColumn;
    int y; // dialog units from the top
};

// The boxes in the order of their ids.
std::span<const RuleBox> RuleBoxes();
// The tool tip of rule bit k (1 .. 27); empty for any other.
const char* RuleHelpText(int bit);
// The mask after a click on a box: the box's new state, and "Partial Retreats"
// (106) and "No Melee Eliminations" (119) clear each other.
int MaskAfterClick(int mask, int boxId, bool checked);

inline constexpr int DefaultRules = 0x571798A;

class RuleDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int DefaultButton = 1403;
    static constexpr int HelpButton = 9;
    static constexpr const char* ReadOnlyText = "Optional rules can only be changed at the beginning of a scenario";

    RuleDialog(const char* templateName, QWidget* parent, int mask, bool readOnly);
    ~RuleDialog() override;

    // The mask shown; after the dialog closed, the mask its boxes hold.
    int Mask() const { return _mask; }
    QCheckBox* Box(int id) const;

protected:
    void done(int result) override;

private:
    void SetChecks();
    void OnRuleBox(int id);
    void OnDefault();
    int MaskOfBoxes() const;

    bool _readOnly;
    int _mask;
    std::array<QCheckBox*, 28> _boxes{};
};
