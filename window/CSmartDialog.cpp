// Placement, remembered placement, work-area clamping and the percent layout of the
// game's dialogs.
#include "CSmartDialog.h"

#include "ProfileStore.h"
#include "ScreenAreas.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Places a dialog when it is first shown, restores and saves its position and size in the
// application's profile, and moves it back onto a screen's work area. The first show event runs
// OnCreate for the name, then OnInitDialog for the sizes and default position; each show event
// ends in OnShowWindow, which restores what the flags ask for. OK, Cancel, closing and destruction
// save. Moves go through MoveWindowTo, which sets the size limits first, and PlacementGuard keeps
// restoring, saving and display changes from running inside one another. Resizing adjusts the
// percent layout, if there is one.
const char* const PosSaved = "POS_SAVED";
const char* const PosX = "POS_X";
const char* const PosY = "POS_Y";
const char* const SizeSaved = "SIZE_SAVED";
const char* const SizeX = "SIZE_X";
const char* const SizeY = "SIZE_Y";

// Gives the share of the free space that goes before the dialog. The size is halved and doubled in
// whole numbers, so an odd pixel counts as free: extent 1000, size 301 and fraction 0.5 give (1000
// - 300) * 0.5 = 350. A dialog larger than the extent gets a negative offset.
int DefaultOffset(int extent, int size, float fraction)
{
    const double clamped = std::clamp(static_cast<double>(fraction), 0.0, 1.0);
    return static_cast<int>(std::trunc((extent - 2 * (size / 2)) * clamped));
}

} // namespace

// Marks a placement in progress for its scope. Only a guard that found _placing clear tests true
// and clears it again, so a nested one neither acts nor ends the outer one's hold.
class CSmartDialog::PlacementGuard {
public:
    explicit PlacementGuard(CSmartDialog& dialog) : _dialog(dialog), _entered(!dialog._placing)
    {
        _dialog._placing = true;
    }
    ~PlacementGuard()
    {
        if (_entered) {
            _dialog._placing = false;
        }
    }
    PlacementGuard(const PlacementGuard&) = delete;
    PlacementGuard& operator=(const PlacementGuard&) = delete;

    explicit operator bool() const { return _entered; }

private:
    CSmartDialog& _dialog;
    bool _entered;
};

CSmartDialog::CSmartDialog(const char* templateName, QWidget* parent, float verticalFraction, float horizontalFraction,
                           int flags)
    : QDialog(parent),
      _name(templateName != nullptr ? templateName : ""),
      _verticalFraction(verticalFraction),
      _horizontalFraction(horizontalFraction),
      _flags(flags)
{
    setObjectName(QString::fromStdString(_name));
    FollowDisplayChanges();
}

CSmartDialog::CSmartDialog(float verticalFraction, float horizontalFraction, int flags, QWidget* parent)
    : QDialog(parent), _verticalFraction(verticalFraction), _horizontalFraction(horizontalFraction), _flags(flags)
{
    FollowDisplayChanges();
}

void CSmartDialog::FollowDisplayChanges()
{
    const auto changed = [this] {
        if (_shown) {
            OnDisplayChange();
        }
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        connect(screen, &QScreen::availableGeometryChanged, this, changed);
    }
    connect(qApp, &QGuiApplication::screenRemoved, this, changed);
}

CSmartDialog::~CSmartDialog()
{
    // A dialog deleted while open (with its parent) still keeps its placement.
    if (_shown) {
        SavePlacement();
    }
}

void CSmartDialog::OnCreate()
{
    const std::string templateName = objectName().toStdString();
    // An object name set after construction replaces the template name. This must happen before
    // the placement is restored, since the name starts each profile key.
    if (!templateName.empty() && templateName != _name) {
        _name = templateName;
    }
}

bool CSmartDialog::OnInitDialog()
{
    // Held without being tested: it stops a display change or a save from acting on the
    // half-placed window.
    PlacementGuard guard(*this);
    if (_initialSize.isEmpty()) {
        _initialSize = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    }
    if (_minTrack.isEmpty()) {
        _minTrack = _initialSize;
    }
    const QRect parent = ParentClientRect();
    _defaultPosition = QPoint(parent.x() + DefaultOffset(parent.width(), _initialSize.width(), _horizontalFraction),
                              parent.y() + DefaultOffset(parent.height(), _initialSize.height(), _verticalFraction));
    MoveWindowTo(QRect(_defaultPosition, _initialSize));
    if (_resizable) {
        setSizeGripEnabled(true);
        if (!_layout) {
            _layout = std::make_unique<DynamicLayout>(this);
        }
    }
    // Set last: until now OnGetMinMaxInfo leaves out the maximum and display changes are ignored.
    _shown = true;
    return true;
}

void CSmartDialog::OnShowWindow(bool show)
{
    if (!show || _flags == 0) {
        // There is nothing to restore, but the maximum left out during OnInitDialog has to be
        // applied now that _shown is set.
        ApplyTrackSizes();
        return;
    }
    PlacementGuard guard(*this);
    if (guard) {
        ApplyTrackSizes();
        // The guard is held already; RestorePlacement would fail to take it and do nothing.
        RestoreUnguarded();
    }
}

void CSmartDialog::OnOK()
{
    // In a modal loop done() saves through OnDestroy, so saving here is for a modeless dialog,
    // which done() leaves alone.
    if (!_inModalLoop) {
        SavePlacement();
    }
    // Qualified, because accept() is overridden to call OnOK and would recurse.
    QDialog::accept();
}

void CSmartDialog::OnCancel()
{
    if (!_inModalLoop) {
        SavePlacement();
    }
    QDialog::reject();
}

void CSmartDialog::OnClose(QCloseEvent* event)
{
    SavePlacement();
    QDialog::closeEvent(event);
}

void CSmartDialog::OnDestroy()
{
    SavePlacement();
    // Cleared after the save, so the destructor does not save again. With _created cleared too,
    // the next show event runs OnCreate and OnInitDialog anew.
    _shown = false;
    _created = false;
}

void CSmartDialog::OnDisplayChange()
{
    PlacementGuard guard(*this);
    if (guard) {
        ClampToMonitor(WindowRect());
    }
}

void CSmartDialog::OnGetMinMaxInfo(TrackSizes& info)
{
    info.minTrack = info.minTrack.expandedTo(_minTrack);
    // A maximum counts per axis and only where it exceeds the minimum: with minimum 300x200 and
    // maximum 500x0 the width stops at 500 and the height keeps the limit passed in.
    if (_shown) {
        if (_maxTrack.width() > _minTrack.width()) {
            info.maxTrack.setWidth(_maxTrack.width());
        }
        if (_maxTrack.height() > _minTrack.height()) {
            info.maxTrack.setHeight(_maxTrack.height());
        }
    }
}

void CSmartDialog::SetMinTrackSize(int cx, int cy)
{
    _minTrack = QSize(cx, cy);
    ApplyTrackSizes();
}

void CSmartDialog::SetMaxTrackSize(int cx, int cy)
{
    _maxTrack = QSize(cx, cy);
    ApplyTrackSizes();
}

void CSmartDialog::AddToLayout(const std::vector<LayoutItem>& items, int flags)
{
    if (!_layout) {
        _layout = std::make_unique<DynamicLayout>(this);
    }
    const auto growing = [&](int sizeFlag) {
        return static_cast<int>(std::count_if(items.begin(), items.end(),
                                              [&](const LayoutItem& item) { return item.sizeFlags & sizeFlag; }));
    };
    // Zero means no sharing on this axis. With sharing and three growing items, each share is 100
    // / 3 = 33 percent.
    const int shareX = (flags & ShareWidth) != 0 ? growing(GrowWithWidth) : 0;
    const int shareY = (flags & ShareHeight) != 0 ? growing(GrowWithHeight) : 0;
    const QSize initial = _initialSize.isEmpty() ? size() : _initialSize;
    for (const LayoutItem& item : items) {
        if (item.control == nullptr) {
            continue;
        }
        const QRect area = item.control->geometry();
        const int cx = area.x() + area.width() / 2;
        const int cy = area.y() + area.height() / 2;
        DynamicLayout::Settings settings;
        // The percentage of the dialog's growth by which the control moves; the first match wins.
        // With no flag and no sharing it follows its centre: x 150 and width 100 in a dialog 400
        // wide give 200 * 100 / 400 = 50.
        settings.moveX = (item.moveFlags & NeverMoveHorizontally) ? 0
                         : (item.moveFlags & MoveWithWidth)       ? 100
                         : shareX != 0                            ? 100 / shareX
                                                                  : cx * 100 / std::max(1, initial.width());
        settings.moveY = (item.moveFlags & NeverMoveVertically) ? 0
                         : (item.moveFlags & MoveWithHeight)    ? 100
                         : shareY != 0                          ? 100 / shareY
                                                                : cy * 100 / std::max(1, initial.height());
        settings.sizeX = (item.sizeFlags & GrowWithWidth) ? 100 / std::max(1, shareX) : 0;
        settings.sizeY = (item.sizeFlags & GrowWithHeight) ? 100 / std::max(1, shareY) : 0;
        _layout->Add(item.control, settings);
    }
}

void CSmartDialog::RestorePlacement()
{
    if (_flags == 0) {
        return;
    }
    PlacementGuard guard(*this);
    if (guard) {
        RestoreUnguarded();
    }
}

void CSmartDialog::RestoreUnguarded()
{
    QRect placed = WindowRect();
    if (_flags & RememberPosition) {
        placed.moveTopLeft(GetPreference(PosSaved, 0) != 0 ? QPoint(GetPreference(PosX, _defaultPosition.x()),
                                                                    GetPreference(PosY, _defaultPosition.y()))
                                                           : _defaultPosition);
    }
    if (_flags & RememberSize) {
        QSize restored = GetPreference(SizeSaved, 0) != 0 ? QSize(GetPreference(SizeX, _initialSize.width()),
                                                                  GetPreference(SizeY, _initialSize.height()))
                                                          : _initialSize;
        // The profile can be edited by hand: a size below the minimum (or above a set
        // maximum) never comes back.
        restored = restored.expandedTo(_minTrack);
        if (!_maxTrack.isEmpty()) {
            // The minimum wins over a smaller maximum: minimum 300x200, maximum 500x150 and a
            // stored 800x600 give 500x200.
            restored = restored.boundedTo(_maxTrack.expandedTo(_minTrack));
        }
        placed.setSize(restored);
    }
    MoveWindowTo(placed);
    // Whatever the profile held, the dialog ends up on a screen.
    ClampToMonitor(WindowRect());
}

void CSmartDialog::SavePlacement()
{
    if (_flags == 0) {
        return;
    }
    PlacementGuard guard(*this);
    if (!guard) {
        return;
    }
    const QRect placed = WindowRect();
    if (_flags & RememberPosition) {
        WritePreference(PosSaved, 1);
        WritePreference(PosX, placed.x());
        WritePreference(PosY, placed.y());
    }
    if (_flags & RememberSize) {
        WritePreference(SizeSaved, 1);
        WritePreference(SizeX, placed.width());
        WritePreference(SizeY, placed.height());
    }
}

void CSmartDialog::ClampToMonitor(const QRect& rect)
{
    const QRect clamped = ClampedToWorkArea(rect, ScreenAreas::WorkAreaFor(rect), _resizable, _minTrack);
    if (clamped != rect) {
        MoveWindowTo(clamped);
    }
}

// Shifts the rectangle into the work area and shrinks only a resizable one. In a work area of
// 1000x800 at 0,0, a rectangle at 100,0 sized 1200x200 first goes left by 300 to -200, then right
// by 200 to 0; if resizable with a minimum width of 300, its right edge drops from 1200 to 1000.
QRect CSmartDialog::ClampedToWorkArea(const QRect& rect, const QRect& workArea, bool resizable, QSize minTrack)
{
    // Edges as right and bottom one past the last pixel, as the work area has them.
    int left = rect.x();
    int top = rect.y();
    int right = left + rect.width();
    int bottom = top + rect.height();
    const int areaRight = workArea.x() + workArea.width();
    const int areaBottom = workArea.y() + workArea.height();
    const auto shift = [](int& low, int& high, int by) {
        low += by;
        high += by;
    };
    // In this order, so that the left and top edges win for a rectangle larger than
    // the work area.
    if (right > areaRight) {
        shift(left, right, areaRight - right);
    }
    if (bottom > areaBottom) {
        shift(top, bottom, areaBottom - bottom);
    }
    if (left < workArea.x()) {
        shift(left, right, workArea.x() - left);
    }
    if (top < workArea.y()) {
        shift(top, bottom, workArea.y() - top);
    }
    if (left == rect.x() && top == rect.y()) {
        return rect;
    }
    if (resizable) {
        // The minimum is applied last, so a dialog may reach past the work area rather than fall
        // below it.
        right = std::max(std::min(right, areaRight), left + minTrack.width());
        bottom = std::max(std::min(bottom, areaBottom), top + minTrack.height());
    }
    return QRect(left, top, right - left, bottom - top);
}

int CSmartDialog::GetPreference(const char* key, int defaultValue) const
{
    return ProfileStore::Application().ReadInt(PreferencesSection, KeyOf(key), defaultValue);
}

void CSmartDialog::WritePreference(const char* key, int value)
{
    ProfileStore::Application().WriteInt(PreferencesSection, KeyOf(key), value);
}

void CSmartDialog::DeletePreference(const char* key)
{
    ProfileStore::Application().RemoveKey(PreferencesSection, KeyOf(key));
}

void CSmartDialog::DeletePreferences()
{
    if (_flags & RememberPosition) {
        for (const char* key : {PosSaved, PosX, PosY}) {
            DeletePreference(key);
        }
    }
    if (_flags & RememberSize) {
        for (const char* key : {SizeSaved, SizeX, SizeY}) {
            DeletePreference(key);
        }
    }
}

void CSmartDialog::ClearAllPreferences() { ProfileStore::Application().RemoveSection(PreferencesSection); }

void CSmartDialog::Destroy()
{
    // Done before hide(), so the placement is saved first; a second call finds _shown clear and
    // only hides.
    if (_shown) {
        OnDestroy();
    }
    hide();
}

int CSmartDialog::exec()
{
    _inModalLoop = true;
    // done() runs inside this call and must find the flag set to end the window.
    const int result = QDialog::exec();
    _inModalLoop = false;
    return result;
}

void CSmartDialog::accept() { OnOK(); }

void CSmartDialog::reject() { OnCancel(); }

void CSmartDialog::done(int result)
{
    QDialog::done(result);
    // A modal dialog's window ends with its loop; a modeless one stays until Destroy.
    if (_inModalLoop && _shown) {
        OnDestroy();
    }
}

void CSmartDialog::showEvent(QShowEvent* event)
{
    if (!_created) {
        // Set first, so that a show event raised during the setup does not start it again.
        _created = true;
        OnCreate();
        OnInitDialog();
    }
    QDialog::showEvent(event);
    // Comes after the base handler, which may position a dialog by itself, so the restored
    // placement has the last word.
    OnShowWindow(true);
}

void CSmartDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    OnShowWindow(false);
}

void CSmartDialog::closeEvent(QCloseEvent* event) { OnClose(event); }

void CSmartDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (_layout) {
        _layout->Adjust();
    }
}

void CSmartDialog::MoveWindowTo(const QRect& rect)
{
    // As a window move asks for the track sizes, so does this one.
    ApplyTrackSizes();
    move(rect.topLeft());
    resize(rect.size());
}

void CSmartDialog::ApplyTrackSizes()
{
    TrackSizes info{QSize(0, 0), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)};
    OnGetMinMaxInfo(info);
    if (!_resizable && !_initialSize.isEmpty()) {
        // A dialog that is not resizable gets one fixed size: initial 300x200 with minimum 320x100
        // gives 320x200. Until the initial size is known, no size is fixed.
        info.minTrack = info.maxTrack = _initialSize.expandedTo(info.minTrack);
    }
    setMinimumSize(info.minTrack);
    setMaximumSize(info.maxTrack);
}

QRect CSmartDialog::ParentClientRect() const
{
    const QWidget* parent = parentWidget();
    if (parent == nullptr) {
        return ScreenAreas::PrimaryWorkArea();
    }
    return QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
}

// A dialog named Options keeps its x position under Options_POS_X.
std::string CSmartDialog::KeyOf(const char* key) const { return _name + "_" + key; }
