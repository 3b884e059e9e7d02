// The artillery dialog: a tool window listing every gun of the side to move that may fire,
// marked while it has no enemy in sight. The gun selected in it fires at the hex the player
// right-clicks; Find goes to the gun's hex.
#pragma once

#include "ArtList.h"
#include "CSmartDialog.h"

#include <functional>
#include <optional>

class Control;
class QPushButton;

class ArtDialog : public CSmartDialog {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    ArtDialog(Control& engine, Callback selectionChanged, Callback find, QWidget* parent);
    ~ArtDialog() override;

    // Lists the guns again, keeping the selected row; shows the dialog when there is one,
    // else hides it. True when the list holds a gun.
    bool Rebuild();
    // The selected gun has fired: its row goes and the next row (or the previous one, after
    // the last) is selected; with no row left the dialog hides itself.
    void RemoveCurrent();
    // The entry of the selected row; none when the dialog lists nothing or no row is selected.
    std::optional<ArtEntry> CurrentEntry() const;
    // Lists nothing and hides.
    void Deactivate();

    bool IsActive() const { return _active; }
    ArtList& List() const { return *_list; }
    QPushButton* OkButton() const { return _ok; }
    QPushButton* FindButton() const { return _find; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    void ClearSelection();
    void AddGunsOfHex(int x, int y);

    Control& _engine;
    ArtList* _list;
    QPushButton* _ok;
    QPushButton* _find;
    QPushButton* _help;
    bool _active = false;
    Callback _selectionChanged;
    Callback _findCallback;
};
