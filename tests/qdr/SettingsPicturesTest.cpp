// The display settings judged by the map they draw: each View or Settings item that
// sets an option changes the map's pixels as the option says, and back again; a
// window started with a stored setting draws with it from the start. The window is
// the real one on the bundled battle, drawn offscreen.
#include "Control.h"
#include "DisplayMenuTestSupport.h"
#include "ProfileStore.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace GameOptions;

// The view's process-wide settings are put back after each test, as they were.
const bool viewSettingsRestored = ProcessGlobals::AddSaver([] {
    return [units2D = _units2D, highlight = _altHighlight, outline = _altOutline] {
        _units2D = units2D;
        _altHighlight = highlight;
        _altOutline = outline;
    };
});

// The rules' own way of laying losses on a hex.
struct Losses : Control {
    static constexpr auto Add = &Losses::AddLoss;
};

// What the player sees of the map: the frames painted while the view scrolls to a
// hex, or one picture.
using Look = std::vector<QImage>;

enum class Place { Unit, LeaderOverUnit, Losses, Anywhere };

// Where the difference is looked for: the cell around the hex looked at, and the
// division colour of the unit shown there.
struct Probe {
    QRect cell;
    QRgb division = 0;
};
using Difference = std::function<void(const Look& usual, const Look& away, const Probe& probe)>;

struct SettingCase {
    const char* key;
    // The menu commands that set the option away from its default and back.
    unsigned away, back;
    int awayValue;
    unsigned zoom;
    Place place;
    // True when the setting draws only in the tilted views: the flat one stays as it was.
    bool tiltedOnly;
    // The look is the frames of a scroll across the map, not one picture.
    bool scrolled;
    // What tells the picture with the setting (away) from the one without (usual).
    Difference differs;
};

int Changed(const QImage& a, const QImage& b, const QRect& within = {})
{
    int changed = 0;
    const QRect area = within.isNull() ? a.rect() : within.intersected(a.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return changed;
}

int CountColour(const QImage& image, QRgb colour, const QRect& within = {})
{
    int count = 0;
    const QRect area = within.isNull() ? image.rect() : within.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        }
    }
    return count;
}

// The units of the hex look otherwise.
void DiffersAtTheHex(const Look& usual, const Look& away, const Probe& probe)
{
    EXPECT_GT(Changed(usual.front(), away.front(), probe.cell), 20);
}

// The same, and nothing changes away from it.
void DiffersOnlyAtTheHex(const Look& usual, const Look& away, const Probe& probe)
{
    DiffersAtTheHex(usual, away, probe);
    const QRect& c = probe.cell;
    EXPECT_EQ(Changed(usual.front(), away.front()),
              Changed(usual.front(), away.front(), c.adjusted(-c.width(), -c.height(), c.width(), c.height())));
}

// The unit's mark in its division's colour appears on its counter.
void ShowsTheDivisionColour(const Look& usual, const Look& away, const Probe& probe)
{
    EXPECT_GT(CountColour(away.front(), probe.division, probe.cell),
              CountColour(usual.front(), probe.division, probe.cell) + 10);
}

// A colour of the map gives way to the setting's colour.
Difference ColourGivesWay(QRgb usual, QRgb setting)
{
    return [usual, setting](const Look& a, const Look& b, const Probe&) {
        EXPECT_GT(CountColour(b.front(), setting), CountColour(a.front(), setting) + 20);
        EXPECT_LT(CountColour(b.front(), usual), CountColour(a.front(), usual));
    };
}

// Many frames, each differing from the one before, where the jump shows the end at once.
void GlidesFrameByFrame(const Look& usual, const Look& away, const Probe&)
{
    EXPECT_LE(usual.size(), 2u);
    ASSERT_GE(away.size(), 6u);
    for (std::size_t i = 1; i < away.size(); ++i) {
        EXPECT_NE(away[i], away[i - 1]) << "frame " << i;
    }
    EXPECT_EQ(away.back(), usual.back()) << "both end on the same picture";
}

const QRgb Red = qRgb(255, 0, 0), Gold = qRgb(255, 215, 0);
const QRgb OutlineGrey = qRgb(99, 99, 99), OutlineLight = qRgb(211, 211, 211);

// The division colours come first: where they are on, they take the place of the bases.
const SettingCase Cases[] = {
    {"colors", 724, 724, 1, 727, Place::Unit, false, false, ShowsTheDivisionColour},
    {"bases", 702, 702, 0, 729, Place::Unit, true, false, DiffersAtTheHex},
    {"flags", 703, 703, 0, 729, Place::Unit, true, false, DiffersAtTheHex},
    {"carnage", 704, 704, 0, 729, Place::Losses, true, false, DiffersOnlyAtTheHex},
    {"leaders", 705, 705, 0, 727, Place::LeaderOverUnit, false, false, DiffersAtTheHex},
    {"units", 1118, 1116, 2, 727, Place::Unit, false, false, DiffersAtTheHex},
    {"altoutline", 1119, 1119, 1, 727, Place::Anywhere, false, false, ColourGivesWay(OutlineGrey, OutlineLight)},
    {"highlight", 1120, 1120, 1, 727, Place::Anywhere, false, false, ColourGivesWay(Red, Gold)},
    {"smooth", 1105, 1105, 1, 727, Place::Anywhere, false, true, GlidesFrameByFrame},
};

class SettingsPictures : public ::testing::Test {
protected:
    ~SettingsPictures() override
    {
        window.reset();
        InstallMessageSink(nullptr);
    }

    void Open()
    {
        InstallMessageSink(sink);
        window = MakeShownWindow<DisplayMenu>();
        // The hot spot stays drawn: its blinking would change the pictures by itself.
        Blink.Set(false);
    }

    MapView& View() { return window->View(); }
    Control& Engine() { return window->Engine(); }
    void Run(unsigned id) { window->Commands().Run(id); }

    const Item* FirstUnitItem()
    {
        const HexPos at = Find(Place::Unit);
        return Engine()._hexUnits[at.x][at.y].First()->_item.item;
    }

    HexPos Find(Place place)
    {
        Control& e = Engine();
        for (int x = 2; x < e.Width() - 2; ++x) {
            for (int y = 2; y < e.Height() - 2; ++y) {
                if (place == Place::Anywhere || (place == Place::Losses && !e.UnitsShown(x, y))) {
                    return {x, y};
                }
                if (!e.UnitsShown(x, y) || e.HasFogOfWar(e.SideOfHex(x, y))) {
                    continue;
                }
                int leaders = 0, units = 0, others = 0;
                for (const auto* node = e._hexUnits[x][y].First(); node; node = node->_next) {
                    const Item& item = *node->_item.item;
                    leaders += item.Kind() == KindLeader ? 1 : 0;
                    units += item.Kind() == KindUnit ? 1 : 0;
                    others += item.Kind() != KindLeader && (item.Kind() != KindUnit || item.IsGun()) ? 1 : 0;
                }
                // Foot or horse with flags of their own, shown without a leader over them.
                const bool plainUnits = units > 0 && leaders == 0 && others == 0;
                if ((place == Place::Unit && plainUnits) ||
                    (place == Place::LeaderOverUnit && units > 0 && leaders > 0)) {
                    return {x, y};
                }
            }
        }
        return {-1, -1};
    }

    // The view of the case centred on its hex, the losses laid there when it needs them.
    Probe Prepare(const SettingCase& c, unsigned zoom)
    {
        Run(zoom);
        hex = Find(c.place);
        EXPECT_TRUE(Engine().IsOnMap(hex.x, hex.y)) << c.key;
        if (c.place == Place::Losses && !Engine().HasLosses(hex.x, hex.y)) {
            (Engine().*Losses::Add)(FirstUnitItem(), hex.x, hex.y, 300, true, true);
        }
        if (Engine()._objectiveHexes[hex.x][hex.y].value != 0 && View().ShowObjectives()) {
            Run(706); // the objective's marker would hide the stack's symbol
        }
        window->GoToHex(hex.x, hex.y, true);
        ProcessWindowEvents();
        View().RedrawAll();
        const ViewPoint centre = View().HexCentre(hex.x, hex.y);
        const int w = View().ColumnPitch(), h = View().RowPitch();
        Probe probe{
            QRect(centre.x - View().ScrollOriginX() - w, centre.y - View().ScrollOriginY() - 2 * h, 2 * w, 3 * h)};
        if (const UnitState* shown = c.place == Place::Unit ? View().ShownUnit(hex.x, hex.y) : nullptr) {
            probe.division = ForcesDraw::DivisionColour(shown->item).rgb();
        }
        return probe;
    }

    QImage Picture()
    {
        ProcessWindowEvents();
        return View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The frames the map shows while the view goes from the top-left corner to the far
    // side of the map.
    Look Frames()
    {
        window->GoToHex(1, 1, true);
        ProcessWindowEvents();
        Look frames;
        PaintWatch watch(View(), frames);
        window->GoToHex(Engine().Width() - 2, hex.y, false);
        View().viewport()->removeEventFilter(&watch);
        ProcessWindowEvents();
        return frames;
    }

    Look LookOf(const SettingCase& c) { return c.scrolled ? Frames() : Look{Picture()}; }

    // The look of the case before and after the command, the one with the setting checked
    // against the one without; answers the look before.
    Look Change(const SettingCase& c, unsigned command, bool settingBefore)
    {
        const Probe probe = Prepare(c, c.zoom);
        const Look before = LookOf(c);
        Run(command);
        const Look after = LookOf(c);
        settingBefore ? c.differs(after, before, probe) : c.differs(before, after, probe);
        return before;
    }

    // Keeps a copy of the back buffer at each paint of the map.
    class PaintWatch : public QObject {
    public:
        PaintWatch(MapView& view, Look& frames) : _view(view), _frames(frames)
        {
            view.viewport()->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                _frames.push_back(_view.BackBuffer().scaled(_view.BackBuffer().size() / 4));
            }
            return false;
        }

    private:
        MapView& _view;
        Look& _frames;
    };

    GameHomeGuard home;
    std::shared_ptr<ScriptedMessageSink> sink = std::make_shared<ScriptedMessageSink>();
    std::unique_ptr<DisplayMenu> window;
    HexPos hex{-1, -1};
};

TEST_F(SettingsPictures, EachItemChangesTheMapAsItsSettingSaysAndBack)
{
    Open();
    for (const SettingCase& c : Cases) {
        SCOPED_TRACE(c.key);
        const Look usual = Change(c, c.away, false);
        Run(c.back);
        EXPECT_EQ(LookOf(c), usual) << "the item again draws the map as before";
        if (c.tiltedOnly) {
            Prepare(c, 727);
            const QImage flat = Picture();
            Run(c.away);
            EXPECT_EQ(Picture(), flat) << "the flat view has none of it";
            Run(c.back);
        }
    }
}

TEST_F(SettingsPictures, StoredSettingsDrawTheMapFromTheStart)
{
    for (const SettingCase& c : Cases) {
        ProfileStore::Application().WriteInt("Options", c.key, c.awayValue);
    }
    Open();
    for (const SettingCase& c : Cases) {
        SCOPED_TRACE(c.key);
        Change(c, c.back, true);
    }
}

} // namespace
