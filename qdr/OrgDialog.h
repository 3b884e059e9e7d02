// The modeless organisation window: the whole order of battle as a tree, one node per
// nation; choosing a formation calls the owner's selection callback, Cancel its cancel
// callback. The formations of a side that the computer plays with fog of war are left out.
#pragma once

#include "CSmartDialog.h"

#include <memory>

class Callbackk;
class Forces;
class Item;
class OrgTree;

class OrgDialog : public CSmartDialog {
    Q_OBJECT
public:
    // The callbacks are the dialog's from now on.
    OrgDialog(const char* templateName, QWidget* parent, const Forces& engine, std::unique_ptr<Callbackk> onSelected,
              std::unique_ptr<Callbackk> onCancel);
    ~OrgDialog() override;

    bool OnInitDialog() override;
    void OnCancel() override;
    void OnDestroy() override;
    // Fills the tree anew from the order of battle.
    void Refresh();
    void ShowRefreshed();
    // The battle goes away: the tree is emptied and the window hidden, so no node keeps
    // an item of it.
    void Forget();

    // The item selected in the tree; null for none, the root or a nation.
    Item* Selected() const { return _selected; }
    OrgTree& Tree() const { return *_tree; }

private:
    void OnSelChanged();

    const Forces& _engine;
    OrgTree* _tree;
    Item* _selected = nullptr;
    std::unique_ptr<Callbackk> _onSelected;
    std::unique_ptr<Callbackk> _onCancel;
};
