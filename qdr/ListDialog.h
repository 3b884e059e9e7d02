// A game dialog around one list of text rows (control 101): the schedules of the Units
// menu and the objective, location and supply-source lists of the Info menu. Rows may
// hold tabs, drawn at the list's tab stops. The list grows with the dialog; OK stays at
// the bottom left, Cancel (where the dialog has one) keeps its share of the width, Help
// sits in the bottom-right corner.
#pragma once

#include "CSmartDialog.h"
#include "DialogUnits.h"

#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class QListWidget;

class ListDialog : public CSmartDialog {
    Q_OBJECT
public:
    // What tells one list dialog from another.
    struct Shape {
        const char* templateName;
        const char* caption;
        float fraction; // of the parent, both ways
        bool cancel;
        const char* helpDestination; // of "user.pdf"
    };

    ListDialog(const Shape& shape, QWidget* parent);
    ~ListDialog() override;

    // The rows, Latin-1 text; the selection goes.
    void SetRows(const std::vector<std::string>& rows);
    QListWidget* List() const { return _list; }
    // The selected row, -1 when none.
    int SelectedRow() const;

    // After the player selected a row, and after a double click on one.
    std::function<void(int row)> onSelect;
    std::function<void(int row)> onActivate;

    bool OnInitDialog() override;

private:
    QListWidget* _list;
    bool _laidOut = false;
};

// Adds the OK button (control 1, default, running OnOK) and the Help button (control 9,
// opening "user.pdf" at the destination) at the given places, in dialog units.
void AddOkAndHelp(CSmartDialog& dialog, QPoint ok, QPoint help, const char* helpDestination);
