// The dialog that searches the order of battle for a word: Search lists every item
// whose name holds the word, a click on a result takes its name into the search box,
// and OK leaves the first item whose name holds the box's text for the caller.
#pragma once

#include "CSmartDialog.h"

class Forces;
class Item;
class QLineEdit;
class QListWidget;
class QPushButton;

class FindDialog : public CSmartDialog {
    Q_OBJECT
public:
    // The search box's longest text for Search and for OK.
    static constexpr int SearchLength = 79;
    static constexpr int ResultLength = 127;

    FindDialog(const char* templateName, QWidget* parent, const Forces& engine);
    ~FindDialog() override;

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnSearch();
    void OnResultSelected();

    // The item found when the dialog closed; null when none.
    Item* Found() const { return _found; }
    QListWidget* Results() const { return _results; }
    QLineEdit* SearchBox() const { return _search; }
    QPushButton* SearchButton() const { return _searchButton; }

private:
    // The box's first line, cut to at most length characters.
    QString SearchText(int length) const;

    const Forces& _engine;
    QListWidget* _results;
    QLineEdit* _search;
    QPushButton* _searchButton;
    Item* _found = nullptr;
};
