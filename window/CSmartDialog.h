// The base of the game's dialogs: it opens a dialog at a default spot inside its
// parent, remembers its position and size per dialog in the profile section
// "DialogPreferences", keeps it inside the screen's work area, moves and grows the
// controls of a resizable dialog by a table, and holds it to a minimum (and optionally
// a maximum) size.
#pragma once

#include "DynamicLayout.h"

#include <QDialog>
#include <QRect>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

class CSmartDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* PreferencesSection = "DialogPreferences";

    // What the profile remembers of the dialog.
    enum PlacementFlag : int {
        RememberPosition = 1, // "_POS_SAVED", "_POS_X", "_POS_Y"
        RememberSize = 2,     // "_SIZE_SAVED", "_SIZE_X", "_SIZE_Y"
    };
    // How a control of the layout moves; without a flag of an axis it moves in
    // proportion to where it sits.
    enum MoveFlag : int {
        NeverMoveVertically = 1,
        MoveWithHeight = 2, // fully with the dialog's height
        MoveWithWidth = 4,  // fully with the dialog's width
        NeverMoveHorizontally = 8,
    };
    enum SizeFlag : int {
        GrowWithWidth = 1,
        GrowWithHeight = 2,
    };
    // AddToLayout's flags: the growing controls share the change of that axis.
    enum ShareFlag : int {
        ShareWidth = 1,
        ShareHeight = 2,
    };

    struct LayoutItem {
        QWidget* control;
        int moveFlags;
        int sizeFlags;
    };

    // The smallest and largest size the user may drag the dialog to.
    struct TrackSizes {
        QSize minTrack;
        QSize maxTrack;
    };

    // templateName names the dialog and its profile keys; the fractions place it in
    // its parent by default (0 top or left, 1 bottom or right), flags are PlacementFlag.
    CSmartDialog(const char* templateName, QWidget* parent, float verticalFraction, float horizontalFraction,
                 int flags);
    // For a dialog named later: its object name when it is first shown.
    CSmartDialog(float verticalFraction, float horizontalFraction, int flags, QWidget* parent = nullptr);
    ~CSmartDialog() override;

    // The handlers of the dialog's life; a derived dialog that overrides one calls the
    // base version.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnCreate();
    virtual void OnShowWindow(bool show);
    virtual void OnClose(QCloseEvent* event);
    virtual void OnDestroy();
    virtual void OnDisplayChange();
    virtual void OnGetMinMaxInfo(TrackSizes& info);

    void SetMinTrackSize(int cx, int cy);
    void SetMaxTrackSize(int cx, int cy);
    // Whether the user may resize the dialog (its frame); set before it is first shown.
    void SetResizable(bool resizable) { _resizable = resizable; }
    bool IsResizable() const { return _resizable; }

    // Adds the controls to the resizable dialog's layout; flags are ShareFlag.
    void AddToLayout(const std::vector<LayoutItem>& items, int flags);
    const DynamicLayout* Layout() const { return _layout.get(); }

    void RestorePlacement();
    void SavePlacement();
    // Moves the dialog, placed at rect, fully into the work area of its screen.
    void ClampToMonitor(const QRect& rect);
    // The rectangle ClampToMonitor gives rect in workArea: shifted in and, for a
    // resizable dialog, cut to the work area but never below minTrack.
    static QRect ClampedToWorkArea(const QRect& rect, const QRect& workArea, bool resizable, QSize minTrack);

    int GetPreference(const char* key, int defaultValue) const;
    void WritePreference(const char* key, int value);
    void DeletePreference(const char* key);
    // Removes the dialog's remembered position and/or size, as its flags say.
    void DeletePreferences();
    // Removes every dialog's remembered placement (the main window's "Clear Settings").
    static void ClearAllPreferences();

    // Ends a modeless dialog: its destroy handler runs and the dialog is hidden.
    void Destroy();

    const std::string& Name() const { return _name; }
    bool IsShown() const { return _shown; }
    QPoint DefaultPosition() const { return _defaultPosition; }
    QSize InitialSize() const { return _initialSize; }
    QSize MinTrackSize() const { return _minTrack; }
    QSize MaxTrackSize() const { return _maxTrack; }
    // The dialog's position and size as they are placed and remembered.
    QRect WindowRect() const { return QRect(pos(), size()); }

    int exec() override;
    void accept() override;
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Placement work is skipped when it starts again from inside itself (a handler
    // reached while the dialog is being moved).
    class PlacementGuard;

    // Runs OnDisplayChange when a screen's work area changes or a screen goes away.
    void FollowDisplayChanges();
    // RestorePlacement's work, for callers that already run placement work.
    void RestoreUnguarded();
    void MoveWindowTo(const QRect& rect);
    // Asks OnGetMinMaxInfo for the track sizes and holds the dialog to them.
    void ApplyTrackSizes();
    QRect ParentClientRect() const;
    std::string KeyOf(const char* key) const;

    bool _shown = false;
    bool _placing = false;
    bool _created = false;
    bool _inModalLoop = false;
    bool _resizable = false;
    std::string _name;
    float _verticalFraction;
    float _horizontalFraction;
    int _flags;
    QPoint _defaultPosition;
    QSize _initialSize{0, 0};
    QSize _minTrack{0, 0};
    QSize _maxTrack{0, 0};
    std::unique_ptr<DynamicLayout> _layout;
};
