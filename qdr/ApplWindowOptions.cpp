// The main window's options: the change callbacks that push each option into
// the view, the panel, the toolbar, the sounds or the engine, their loading at
// window creation and their saving at its destruction.
#include "ApplWindow.h"

#include "OptionMappings.h"
#include "ToolBarLayout.h"

using namespace GameOptions;

namespace {

// A bool option whose callback acts only when the value differs from what the
// target shows.
void WhenDifferent(BoolOption& option, std::function<bool()> shown, std::function<void(bool)> apply)
{
    // The callback owns both functions and asks shown() at each change, not at installation, so a
    // state altered by other means is compared as it stands at that moment.
    option.SetChangeCallback([shown = std::move(shown), apply = std::move(apply)](bool, bool value, bool) {
        if (value != shown()) {
            apply(value);
        }
    });
}

// The unit layer's switches: each option calls its setter when the view shows otherwise.
void InstallUnitSwitches(ForcesDraw& v)
{
    // Member pointers let one loop wire these switches; a new one needs a row here and its option
    // in the list of ClearOptionCallbacks.
    struct UnitSwitch {
        BoolOption& option;
        bool (ForcesDraw::*shown)() const;
        void (ForcesDraw::*set)(bool);
    };
    const UnitSwitch switches[] = {
        {Bases, &ForcesDraw::ShowBases, &ForcesDraw::SetUnitBases},
        {Flags, &ForcesDraw::ShowFlags, &ForcesDraw::SetUnitFlags},
        {Leaders, &ForcesDraw::LeadersOnTop, &ForcesDraw::SetLeadersOnTop},
        {Carnage, &ForcesDraw::ShowCarnage, &ForcesDraw::SetCarnage},
        {Colors, &ForcesDraw::DivisionColours, &ForcesDraw::SetDivisionColours},
    };
    for (const UnitSwitch& s : switches) {
        // The member pointers are copied into the lambdas because the table is gone once this
        // function returns; the view is held by reference and must outlive the callbacks.
        WhenDifferent(
            s.option, [&v, shown = s.shown] { return (v.*shown)(); }, [&v, set = s.set](bool on) { (v.*set)(on); });
    }
}

} // namespace

void ApplWindow::RegisterOptions()
{
    // The callbacks go in before LoadAll, so they are in place when the stored values come in.
    InstallOptionCallbacks();
    GameOptionsImpl<OptionCount>& registry = Registry();
    // The registry is filled only while it is empty, so a further call does not add the options
    // twice.
    if (registry.Count() == 0) {
        AddAllOptions(registry);
    }
    registry.LoadAll();
    // Rules gets no callback here: the engine takes its value directly, and only after LoadAll,
    // when it is the stored one.
    _engine->SetRules(static_cast<std::uint32_t>(Rules.Get()));
}

void ApplWindow::SaveOptions()
{
    // This comes before SaveAll so that the zoom is written in the same pass; with Last off,
    // Initial keeps the value it had.
    if (Last.Get()) {
        // The stored value only: the zoom level is the view's already.
        Initial.TakeStoredValue(_view->ZoomLevel());
    }
    Registry().SaveAll();
}

// Each option that the three Install methods give a callback must be emptied here, the bool ones
// in the loop and the typed ones singly. One left out would still refer to the window or its view
// after they are gone.
void ApplWindow::ClearOptionCallbacks()
{
    // The callbacks hold this window: none may outlive it.
    for (BoolOption* option :
         {&Blink, &Outlines, &Slopes, &Contours, &Auto,  &Labels,  &Drawn,   &AltLabels, &Beep,       &Smooth,
          &OnMap, &Music,    &Back,   &Bases,    &Flags, &Leaders, &Carnage, &Colors,    &AltOutline, &Highlight}) {
        option->SetChangeCallback({});
    }
    ContoursColor.SetChangeCallback({});
    ContoursWidth.SetChangeCallback({});
    GameOptions::Units.SetChangeCallback({});
    CursorSize.SetChangeCallback({});
    ToolBarType.SetChangeCallback({});
    ToolBarCategory.SetChangeCallback({});
    Info.SetChangeCallback({});
}

void ApplWindow::InstallOptionCallbacks()
{
    InstallViewCallbacks();
    InstallUnitDrawingCallbacks();
    InstallFrameCallbacks();
}

void ApplWindow::InstallViewCallbacks()
{
    MapView& v = *_view;
    // ToggleBlink takes no target, so the comparison in WhenDifferent is what makes it land on the
    // option's value: option on and view off toggles once, option on and view on does nothing. The
    // next three toggles rely on this too.
    WhenDifferent(
        Blink, [&v] { return v.Blinking(); }, [&v](bool) { v.ToggleBlink(); });
    WhenDifferent(
        Outlines, [&v] { return v.ShowOutlines(); }, [&v](bool) { v.ToggleOutlines(); });
    WhenDifferent(
        Slopes, [&v] { return v.ShowSlopes(); }, [&v](bool) { v.ToggleSlopes(); });
    WhenDifferent(
        Contours, [&v] { return v.ShowContours(); }, [&v](bool) { v.ToggleContours(); });
    WhenDifferent(
        Auto, [&v] { return v.IsEdgeScroll(); }, [&v](bool on) { v.SetEdgeScroll(on); });
    WhenDifferent(
        Labels, [&v] { return v.ShowLabels(); }, [&v](bool on) { v.SetShowLabels(on, true); });
    WhenDifferent(
        Drawn, [&v] { return v.DrawnMap(); }, [&v](bool on) { v.SetDrawnMap(on); });
    AltLabels.SetChangeCallback([this](bool, bool on, bool first) {
        if (on != _view->AltLabels()) {
            _view->SetAltLabels(on);
            // The hex panel is repainted only for later changes; the first setting tells the view
            // alone.
            if (!first) {
                _hexInfo->Repaint();
            }
        }
    });
    ContoursColor.SetChangeCallback([&v](int, int value, bool first) {
        // The value is limited to 0 to 2 before the comparison, so a stored 7 counts as 2 and
        // changes nothing if the view already has 2. The width below is compared the same way.
        if (ClampInto(value, 0, 2) != v.ContourColour()) {
            v.SetContourColour(value, first);
        }
    });
    ContoursWidth.SetChangeCallback([&v](int, int value, bool first) {
        if (ClampInto(value, 0, 2) != v.ContourWidth()) {
            v.SetContourWidth(value, first);
        }
    });
    CursorSize.SetChangeCallback([this](CursorSizeValue, CursorSizeValue size, bool first) {
        // The cursor follows from both the size and the move mode, so the index is worked out
        // afresh at each later change; the first setting leaves the cursor alone.
        if (!first) {
            _view->SetCursorIndex(CursorIndexFor(size, IsMoveMode()));
        }
    });
}

void ApplWindow::InstallUnitDrawingCallbacks()
{
    MapView& v = *_view;
    WhenDifferent(
        Beep, [&v] { return v._beepOnError; }, [&v](bool on) { v._beepOnError = on; });
    WhenDifferent(
        Smooth, [&v] { return v._smoothScroll; }, [&v](bool on) { v._smoothScroll = on; });
    InstallUnitSwitches(v);
    // The lambda reads _altOutline without capturing anything, so this is not state of one window
    // or view, although the setter goes through the view. The same holds for _altHighlight.
    WhenDifferent(
        AltOutline, [] { return _altOutline != 0; }, [&v](bool on) { v.SetAltOutline(on); });
    WhenDifferent(
        Highlight, [] { return _altHighlight != 0; }, [&v](bool on) { v.SetAltHighlight(on); });
    GameOptions::Units.SetChangeCallback([&v](Units2DValue, Units2DValue value, bool first) {
        if (ClampInto(value, Units2DNato, Units2DBlock) != _units2D) {
            v.SetUnits2D(value, first);
        }
    });
    // ShowReport reads this engine flag: when it is on, a report goes onto the map instead of into
    // a dialog.
    WhenDifferent(
        OnMap, [this] { return _engine->_numbersOnly; }, [this](bool on) { _engine->_numbersOnly = on; });
}

void ApplWindow::InstallFrameCallbacks()
{
    ToolBarType.SetChangeCallback([this](ToolBarTypeValue, ToolBarTypeValue value, bool first) {
        const ToolBarTypeValue type = ToolBarTypeFor(value);
        // The first setting only stores the type, which CreateToolBar reads when it builds the
        // rows. A later one goes through SetToolBarType, which tears the rows down, rebuilds them
        // and lays the window out. The cast to void gives both branches the same type.
        first ? void(_toolBarType = type) : SetToolBarType(type);
    });
    ToolBarCategory.SetChangeCallback([this](ToolBarCategoryValue, ToolBarCategoryValue value, bool first) {
        const ToolBarCategoryValue category = ToolBarCategoryFor(value);
        first ? void(_toolBarCategory = category) : SetToolBarCategory(category);
    });
    Music.SetChangeCallback([this](bool, bool on, bool first) {
        // The first value starts nothing, since StartBackgroundAudio reads this option itself when
        // its message arrives; later changes start or stop the chain at once.
        if (!first) {
            on ? StartMusic() : StopMusic();
        }
    });
    Back.SetChangeCallback([this](bool, bool on, bool first) {
        if (!first) {
            on ? StartBackgroundSounds() : StopBackgroundSounds();
        }
    });
    Info.SetChangeCallback([this](HexInfoPosition, HexInfoPosition value, bool first) {
        // The position is limited first, so a stored value out of range is compared and applied as
        // a valid one.
        const auto position = static_cast<HexInfoPosition>(ClampInto(value, HexInfoLeft, HexInfoBottom));
        if (position != _hexInfo->Position()) {
            _hexInfo->SetPosition(position);
            if (!first) {
                LayOut();
            }
        }
    });
}
