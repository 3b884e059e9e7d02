// A game dialog with one list of rows per side (controls 101 and 102, each under its
// label): the formation strengths and the leader casualties of the Info menu. Selecting a
// row in one list clears the selection of the other. Both lists grow in width and share
// the growth in height.
#pragma once

#include "CSmartDialog.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

class TwoListDialog : public CSmartDialog {
    Q_OBJECT
public:
    struct Shape {
        const char* templateName;
        const char* caption;
        float fraction;
        // The labels are each side's name followed by this ("Strength", "Leaders").
        const char* labelSuffix;
        const char* helpDestination;
        // Tab stop of the rows in pixels.
        int tabStop;
    };

    TwoListDialog(const Shape& shape, QWidget* parent);
    ~TwoListDialog() override;

    // Latin-1 rows of side 0's list and side 1's.
    void SetRows(const std::vector<std::string>& first, const std::vector<std::string>& second);
    QListWidget* List(int side) const { return _lists[side == 0 ? 0 : 1]; }

    // After the player selected a row of a side's list.
    std::function<void(int side, int row)> onSelect;

    bool OnInitDialog() override;

private:
    QListWidget* _lists[2];
    QLabel* _labels[2];
    bool _laidOut = false;
};
