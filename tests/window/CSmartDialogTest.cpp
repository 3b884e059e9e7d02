// The dialog base: default placement in the parent, remembered position and size,
// clamping to a 1920x1040 work area, "Clear Settings", the percent layout, the track
// sizes and the re-entry guard.
#include "CSmartDialog.h"

#include "MemoryProfileStore.h"
#include "ScreenAreas.h"
#include "WindowTestFixture.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace {

// The tests read and write this section directly, beside the dialog. Each key is the dialog's
// name, an underscore and a suffix such as POS_X.
const char* const Section = "DialogPreferences";

// A profile that counts the writes of each key.
class CountingProfileStore : public MemoryProfileStore {
public:
    void WriteInt(const std::string& section, const std::string& key, int value) override
    {
        // Writes made by a test to prepare the profile are counted too, so expected counts must
        // include them.
        ++writes[key];
        MemoryProfileStore::WriteInt(section, key, value);
    }
    // Reading a missing key with [] adds it with count 0; to ask whether a key was ever written,
    // use count().
    std::map<std::string, int> writes;
};

// A 301x201 dialog named "SampleDialog"; its handlers can be watched and extended.
class SampleDialog : public CSmartDialog {
public:
    // The vertical fraction comes before the horizontal one. The size set here is the one the
    // tests expect as InitialSize() and as the smallest size once the dialog has been shown.
    SampleDialog(QWidget* parent, int flags, bool resizable = false, float vertical = 0.5F, float horizontal = 0.5F)
        : CSmartDialog("SampleDialog", parent, vertical, horizontal, flags)
    {
        resize(301, 201);
        SetResizable(resizable);
    }

    // The hook runs after the base class's own initialisation but still within show(), which is
    // where the layout tests register their controls. The base's result is passed on unchanged.
    bool OnInitDialog() override
    {
        const bool focus = CSmartDialog::OnInitDialog();
        if (afterInit) {
            afterInit(*this);
        }
        return focus;
    }
    void OnDestroy() override
    {
        ++destroyCalls;
        CSmartDialog::OnDestroy();
    }
    // The hook runs after the base has filled in the sizes, and it is reached while the dialog is
    // being placed. That makes it the way to call placement code from inside placement.
    void OnGetMinMaxInfo(TrackSizes& info) override
    {
        CSmartDialog::OnGetMinMaxInfo(info);
        if (duringMinMax) {
            duringMinMax(*this);
        }
    }

    std::function<void(SampleDialog&)> afterInit;
    std::function<void(SampleDialog&)> duringMinMax;
    int destroyCalls = 0;
};

class CSmartDialogTest : public WindowTest {
protected:
    CSmartDialogTest() : profile(std::make_shared<CountingProfileStore>())
    {
        // The profile and the screen areas are replaced before any window is shown, so no test
        // depends on the real screen or on stored settings. The work area is 40 pixels shorter
        // than the screen.
        previousProfile = ProfileStore::InstallApplication(profile);
        ScreenAreas::Override(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
        parent.setGeometry(100, 50, 800, 600);
        parent.show();
    }
    // The tests' dialogs are locals of the test bodies and are gone by now, so none of them can
    // still save into the restored profile.
    ~CSmartDialogTest() override
    {
        ScreenAreas::ClearOverride();
        ProfileStore::InstallApplication(previousProfile);
    }

    // Returns -1 for a missing key, so a test must not store -1 itself.
    int Stored(const std::string& key) const { return profile->ReadInt(Section, key, -1); }
    // The dialog's position and size as a fresh dialog of the same name opens.
    QRect Reopened(int flags, bool resizable = false)
    {
        SampleDialog dialog(&parent, flags, resizable);
        dialog.show();
        // Read before Destroy(), which saves the placement again when the flags ask for it. A call
        // can therefore change the profile as well as read it.
        const QRect placed = dialog.WindowRect();
        dialog.Destroy();
        return placed;
    }

    std::shared_ptr<CountingProfileStore> profile;
    std::shared_ptr<ProfileStore> previousProfile;
    QWidget parent;
};

TEST_F(CSmartDialogTest, OpensAtItsFractionsOfTheParentsClientArea)
{
    // The client origin is asked from the window instead of being taken as (100, 50), as a frame
    // may shift it.
    const QPoint client = parent.mapToGlobal(QPoint(0, 0));
    struct Case {
        float vertical;
        float horizontal;
        QPoint offset;
    };
    // Offsets are (x, y) while the fractions are (vertical, horizontal): 0.25 and 0.75 give x =
    // 0.75 * 500 = 375 and y = 0.25 * 400 = 100. The free space counts the 301 x 201 dialog as 300
    // x 200. In the last case 2.0 is held to 1, giving y = 400, and -1.0 to 0, giving x = 0.
    const Case cases[] = {
        {0.5F, 0.5F, {250, 200}}, // (800 - 300) / 2, (600 - 200) / 2
        {0.0F, 0.0F, {0, 0}},       {1.0F, 1.0F, {500, 400}},
        {0.25F, 0.75F, {375, 100}}, {2.0F, -1.0F, {0, 400}}, // fractions are held to 0..1
    };
    for (const Case& c : cases) {
        SampleDialog dialog(&parent, 0, false, c.vertical, c.horizontal);
        dialog.show();
        EXPECT_EQ(dialog.WindowRect(), QRect(client + c.offset, QSize(301, 201))) << c.vertical << " " << c.horizontal;
        EXPECT_EQ(dialog.DefaultPosition(), client + c.offset);
        EXPECT_EQ(dialog.InitialSize(), QSize(301, 201));
        EXPECT_TRUE(dialog.IsShown());
        dialog.Destroy();
        EXPECT_FALSE(dialog.IsShown());
    }
}

TEST_F(CSmartDialogTest, ReopensWherePutWhenThePositionIsRemembered)
{
    const QPoint centred = parent.mapToGlobal(QPoint(250, 200));
    // Flag 1 remembers the position. With 0 the move to (400, 300) is forgotten and the dialog
    // opens centred again.
    for (int flags : {0, 1}) {
        SCOPED_TRACE(flags);
        SampleDialog dialog(&parent, flags);
        dialog.show();
        dialog.move(400, 300);
        dialog.Destroy();

        const QPoint expected = flags == 1 ? QPoint(400, 300) : centred;
        EXPECT_EQ(Reopened(flags).topLeft(), expected);
    }
    EXPECT_EQ(profile->writes.count("SampleDialog_SIZE_SAVED"), 0U) << "the size is not remembered";
}

TEST_F(CSmartDialogTest, PlacementIsStoredUnderTheDialogsKeys)
{
    // Flags 3 join position (1) and size (2), so Destroy() must write all six keys.
    SampleDialog dialog(&parent, 3, true);
    dialog.show();
    dialog.move(420, 310);
    dialog.resize(500, 400);
    dialog.Destroy();

    const std::pair<const char*, int> keys[] = {
        {"SampleDialog_POS_SAVED", 1},  {"SampleDialog_POS_X", 420},  {"SampleDialog_POS_Y", 310},
        {"SampleDialog_SIZE_SAVED", 1}, {"SampleDialog_SIZE_X", 500}, {"SampleDialog_SIZE_Y", 400},
    };
    for (const auto& [key, value] : keys) {
        EXPECT_EQ(Stored(key), value) << key;
    }
    // A second dialog starts at 301 x 201, so this rectangle can come only from the stored values.
    EXPECT_EQ(Reopened(3, true), QRect(420, 310, 500, 400));
}

TEST_F(CSmartDialogTest, ClampedRectangles)
{
    const QRect workArea(0, 0, 1920, 1040);
    struct Case {
        const char* name;
        QRect rect;
        bool resizable;
        QSize minimum;
        QRect expected;
    };
    // A rectangle past the right or bottom is moved by its own size: x = 1920 - 300 = 1620, y =
    // 1040 - 200 = 840. One that is too large goes to the top left corner, and only a resizable
    // one is cut, never below its minimum: with a minimum of 2000 x 1100 it stays larger than the
    // work area.
    const Case cases[] = {
        {"inside", {100, 100, 300, 200}, false, {300, 200}, {100, 100, 300, 200}},
        {"past the right", {1800, 100, 300, 200}, false, {300, 200}, {1620, 100, 300, 200}},
        {"past the bottom", {100, 900, 300, 200}, false, {300, 200}, {100, 840, 300, 200}},
        {"before the left and top", {-50, -20, 300, 200}, false, {300, 200}, {0, 0, 300, 200}},
        {"larger, resizable", {-100, -50, 2200, 1250}, true, {400, 300}, {0, 0, 1920, 1040}},
        {"larger, fixed size", {-100, -50, 2200, 1250}, false, {400, 300}, {0, 0, 2200, 1250}},
        {"larger than the work area at its minimum", {-10, 0, 2000, 1100}, true, {2000, 1100}, {0, 0, 2000, 1100}},
        // Nothing moved, so nothing is cut either.
        {"exactly the work area", {0, 0, 1920, 1040}, true, {400, 300}, {0, 0, 1920, 1040}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSmartDialog::ClampedToWorkArea(c.rect, workArea, c.resizable, c.minimum), c.expected) << c.name;
    }
}

TEST_F(CSmartDialogTest, ReopenedDialogIsMovedBackOntoTheWorkArea)
{
    struct Case {
        const char* name;
        int flags;
        bool resizable;
        std::map<std::string, int> stored;
        QRect expected;
    };
    // For the 301 x 201 dialog the last fitting position is x = 1920 - 301 = 1619 and y = 1040 -
    // 201 = 839. A stored position of (5000, -4000) is held on each axis by itself and becomes
    // (1619, 0). A stored size of 0 x -5 is raised to the initial size.
    const Case cases[] = {
        {"dragged partly off", 1, false, {{"POS_SAVED", 1}, {"POS_X", 1800}, {"POS_Y", 950}}, {1619, 839, 301, 201}},
        {"on a screen no longer there",
         1,
         false,
         {{"POS_SAVED", 1}, {"POS_X", 5000}, {"POS_Y", -4000}},
         {1619, 0, 301, 201}},
        {"larger than the work area",
         3,
         true,
         {{"POS_SAVED", 1}, {"POS_X", -100}, {"POS_Y", -50}, {"SIZE_SAVED", 1}, {"SIZE_X", 2500}, {"SIZE_Y", 1500}},
         {0, 0, 1920, 1040}},
        {"hand-edited size below the minimum",
         3,
         true,
         {{"POS_SAVED", 1}, {"POS_X", 10}, {"POS_Y", 20}, {"SIZE_SAVED", 1}, {"SIZE_X", 0}, {"SIZE_Y", -5}},
         {10, 20, 301, 201}},
    };
    for (const Case& c : cases) {
        // Reopened() saves the corrected placement when it ends, so the keys must go before the
        // next case writes its own.
        CSmartDialog::ClearAllPreferences();
        for (const auto& [key, value] : c.stored) {
            profile->WriteInt(Section, "SampleDialog_" + key, value);
        }
        EXPECT_EQ(Reopened(c.flags, c.resizable), c.expected) << c.name;
    }
}

TEST_F(CSmartDialogTest, ClearSettingsRemovesEveryPlacement)
{
    for (const char* name : {"FindDialog", "ReportDialog"}) {
        // Two dialogs with different names show that clearing is not tied to one dialog's keys.
        CSmartDialog dialog(name, &parent, 0.5F, 0.5F, 3);
        dialog.resize(301, 201);
        dialog.show();
        dialog.move(400, 300);
        dialog.Destroy();
    }
    profile->WriteInt("Options", "beep", 0);
    // Makes sure there was something to clear; otherwise the checks for -1 below would prove
    // nothing.
    ASSERT_EQ(Stored("FindDialog_POS_X"), 400);

    CSmartDialog::ClearAllPreferences();

    for (const char* name : {"FindDialog", "ReportDialog"}) {
        for (const char* key : {"_POS_SAVED", "_POS_X", "_POS_Y", "_SIZE_SAVED", "_SIZE_X", "_SIZE_Y"}) {
            EXPECT_EQ(Stored(std::string(name) + key), -1) << name << key;
        }
    }
    // The default here is 1 and the stored value 0, so reading 0 proves that the key outside the
    // dialogs' section still exists.
    EXPECT_EQ(profile->ReadInt("Options", "beep", 1), 0) << "the options stay";
    // With its settings gone, a dialog that remembers both position and size opens centred at its
    // own size.
    CSmartDialog again("FindDialog", &parent, 0.5F, 0.5F, 3);
    again.resize(301, 201);
    again.show();
    EXPECT_EQ(again.WindowRect(), QRect(parent.mapToGlobal(QPoint(250, 200)), QSize(301, 201)));
}

TEST_F(CSmartDialogTest, DeletePreferencesRemovesWhatTheFlagsRemember)
{
    for (const char* key : {"POS_SAVED", "POS_X", "POS_Y", "SIZE_SAVED", "SIZE_X", "SIZE_Y"}) {
        // All six keys get the same value, so each check below tells only whether a key was
        // removed or kept.
        profile->WriteInt(Section, std::string("SampleDialog_") + key, 7);
    }
    SampleDialog positionOnly(&parent, 1);
    // Flag 1 covers the position alone, so the size keys survive.
    positionOnly.DeletePreferences();
    EXPECT_EQ(Stored("SampleDialog_POS_SAVED"), -1);
    EXPECT_EQ(Stored("SampleDialog_POS_X"), -1);
    EXPECT_EQ(Stored("SampleDialog_POS_Y"), -1);
    EXPECT_EQ(Stored("SampleDialog_SIZE_X"), 7);

    SampleDialog sizeOnly(&parent, 2);
    // The single-key calls take the bare suffix and add the dialog's name themselves, as the
    // direct reads from the profile confirm.
    sizeOnly.DeletePreference("SIZE_X");
    EXPECT_EQ(Stored("SampleDialog_SIZE_X"), -1);
    EXPECT_EQ(sizeOnly.GetPreference("SIZE_Y", 0), 7);
    sizeOnly.WritePreference("SIZE_Y", 9);
    EXPECT_EQ(Stored("SampleDialog_SIZE_Y"), 9);
}

TEST_F(CSmartDialogTest, ModalDialogSavesItsPlacementOnceWhenItEnds)
{
    SampleDialog dialog(&parent, 1);
    // The zero timer fires only once exec() runs its event loop, so the dialog is accepted while
    // it is open.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    // Ending a modal dialog both saves and destroys it, yet the placement must be written once,
    // not once for each step.
    EXPECT_EQ(profile->writes["SampleDialog_POS_SAVED"], 1);
    EXPECT_EQ(dialog.destroyCalls, 1);
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(CSmartDialogTest, ModelessDialogSavesOnOkAndAgainWhenDestroyed)
{
    SampleDialog dialog(&parent, 1);
    dialog.show();
    // For a modeless dialog accept() saves and hides but does not destroy, so OnDestroy() has not
    // run yet.
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(profile->writes["SampleDialog_POS_SAVED"], 1);
    EXPECT_EQ(dialog.destroyCalls, 0);

    dialog.Destroy();
    // Destroying saves again although the dialog is already hidden, which makes the second write.
    EXPECT_EQ(profile->writes["SampleDialog_POS_SAVED"], 2);
    EXPECT_EQ(dialog.destroyCalls, 1);
}

TEST_F(CSmartDialogTest, ClosingSavesThePlacement)
{
    SampleDialog dialog(&parent, 1);
    dialog.show();
    dialog.move(500, 400);
    // The values are read while the dialog object still exists, so close() itself must have saved
    // them.
    EXPECT_TRUE(dialog.close());
    EXPECT_EQ(Stored("SampleDialog_POS_X"), 500);
    EXPECT_EQ(Stored("SampleDialog_POS_Y"), 400);
}

TEST_F(CSmartDialogTest, LayoutMovesAndGrowsControlsByTheirShares)
{
    // Three controls grow with the width and share it; one is unmarked; four move by
    // their flags alone.
    SampleDialog dialog(&parent, 0, true);
    // Replaces the 301 x 201 of the constructor with a round size, from which the percentages
    // below are worked out.
    dialog.resize(300, 200);
    QWidget* growing[3];
    QWidget* unmarked = new QWidget(&dialog);
    unmarked->setGeometry(10, 150, 20, 20);
    // This control and the next three get no geometry of their own; only their layout settings are
    // checked, not where they end up.
    QWidget* fixedLeft = new QWidget(&dialog);
    QWidget* withWidth = new QWidget(&dialog);
    QWidget* fixedTop = new QWidget(&dialog);
    QWidget* withHeight = new QWidget(&dialog);
    for (int i = 0; i < 3; ++i) {
        growing[i] = new QWidget(&dialog);
        growing[i]->setGeometry(10 + 90 * i, 10, 80, 20);
    }
    // Runs during show(), so the controls must exist and have their geometry by then: the layout
    // works out its percentages from where they sit.
    dialog.afterInit = [&](SampleDialog& self) {
        self.AddToLayout({{growing[0], 0, CSmartDialog::GrowWithWidth},
                          {growing[1], 0, CSmartDialog::GrowWithWidth},
                          {growing[2], 0, CSmartDialog::GrowWithWidth},
                          {unmarked, 0, 0},
                          {fixedLeft, CSmartDialog::NeverMoveHorizontally, 0},
                          {withWidth, CSmartDialog::MoveWithWidth, 0},
                          {fixedTop, CSmartDialog::NeverMoveVertically, 0},
                          {withHeight, CSmartDialog::MoveWithHeight, CSmartDialog::GrowWithHeight}},
                         CSmartDialog::ShareWidth);
    };
    dialog.show();

    const DynamicLayout& layout = *dialog.Layout();
    using Settings = DynamicLayout::Settings;
    // The first two values are the shares for moving in x and y, the last two those for growing in
    // width and height. Three controls share the width, so each gets 100 / 3 = 33 %.
    EXPECT_EQ(*layout.SettingsOf(growing[0]), (Settings{33, 10, 33, 0})) << "centre y 20 of 200 is 10 %";
    // Centre y is 150 + 10 = 160 of 200, so 80 %. Under ShareWidth a control without a horizontal
    // flag also moves by the 33 % share, whatever its own x.
    EXPECT_EQ(*layout.SettingsOf(unmarked), (Settings{33, 80, 0, 0}));
    EXPECT_EQ(layout.SettingsOf(fixedLeft)->moveX, 0);
    EXPECT_EQ(layout.SettingsOf(withWidth)->moveX, 100);
    EXPECT_EQ(layout.SettingsOf(fixedTop)->moveY, 0);
    EXPECT_EQ(*layout.SettingsOf(withHeight), (Settings{33, 100, 0, 100})) << "the height is not shared";

    // The dialog gains 300 x 100. A share of 33 % of the width is 99 pixels; 10 % and 80 % of the
    // height are 10 and 80.
    dialog.resize(600, 300);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(growing[i]->geometry(), QRect(10 + 90 * i + 99, 10 + 10, 80 + 99, 20)) << i;
    }
    EXPECT_EQ(unmarked->geometry(), QRect(10 + 99, 150 + 80, 20, 20));
}

TEST_F(CSmartDialogTest, UnsharedControlsMoveInProportionToWhereTheySit)
{
    SampleDialog dialog(&parent, 0, true);
    dialog.resize(300, 200);
    QWidget* control = new QWidget(&dialog);
    control->setGeometry(140, 40, 20, 20); // centre (150, 50)
    dialog.afterInit = [&](SampleDialog& self) {
        self.AddToLayout({{control, 0, CSmartDialog::GrowWithWidth | CSmartDialog::GrowWithHeight}}, 0);
    };
    dialog.show();

    // Without ShareWidth the horizontal share comes from the centre as well: 150 of 300 is 50 %
    // and 50 of 200 is 25 %. The growing control takes the full 100 % on both axes.
    EXPECT_EQ(*dialog.Layout()->SettingsOf(control), (DynamicLayout::Settings{50, 25, 100, 100}));
    // With 100 pixels more on each axis, x becomes 140 + 50 = 190, y becomes 40 + 25 = 65, and
    // both sides grow from 20 to 120.
    dialog.resize(400, 300);
    EXPECT_EQ(control->geometry(), QRect(190, 65, 120, 120));
}

TEST_F(CSmartDialogTest, TrackSizesHoldTheDialogToItsInitialSizeAndAnyMaximum)
{
    SampleDialog resizable(&parent, 0, true);
    resizable.show();
    resizable.resize(100, 100);
    EXPECT_EQ(resizable.size(), QSize(301, 201)) << "no smaller than the initial size";
    // Larger than the work area on purpose: resizing an open dialog is not clamped to it.
    resizable.resize(3000, 2000);
    EXPECT_EQ(resizable.size(), QSize(3000, 2000)) << "no maximum unless one is set";
    // The new maximum must also shrink a dialog that is already larger, without a further resize.
    resizable.SetMaxTrackSize(600, 500);
    EXPECT_EQ(resizable.maximumSize(), QSize(600, 500));
    EXPECT_EQ(resizable.size(), QSize(600, 500));
    EXPECT_TRUE(resizable.isSizeGripEnabled());

    SampleDialog fixed(&parent, 0, false);
    fixed.show();
    fixed.resize(500, 400);
    EXPECT_EQ(fixed.size(), QSize(301, 201)) << "a dialog without a resizable frame keeps its size";
}

TEST_F(CSmartDialogTest, PlacementStartedFromInsidePlacementIsSkipped)
{
    profile->WriteInt(Section, "SampleDialog_POS_SAVED", 1);
    // The stored x lies too far right for a 301-pixel dialog, so opening it has to move it to 1920
    // - 301 = 1619.
    profile->WriteInt(Section, "SampleDialog_POS_X", 1800);
    profile->WriteInt(Section, "SampleDialog_POS_Y", 300);
    SampleDialog dialog(&parent, 1);
    int nested = 0;
    // Moving the dialog asks for its track sizes; a handler there that starts placement
    // work again must neither wait for itself nor write a half-placed rectangle.
    dialog.duringMinMax = [&](SampleDialog& self) {
        // Counted so that the test can tell that the handler really ran; without that, the checks
        // after show() would pass with nothing nested.
        ++nested;
        self.OnDisplayChange();
        self.SavePlacement();
    };
    dialog.show();

    EXPECT_GT(nested, 0);
    EXPECT_EQ(dialog.WindowRect().topLeft(), QPoint(1619, 300));
    // SavePlacement() called from the handler would have raised this to 2 or more.
    EXPECT_EQ(profile->writes["SampleDialog_POS_X"], 1) << "only the test's own write";
}

TEST_F(CSmartDialogTest, DisplayChangeMovesTheDialogBackOntoTheWorkArea)
{
    SampleDialog dialog(&parent, 0);
    dialog.show();
    dialog.move(1800, 100);
    // Called directly in place of a real display change. The dialog remembers nothing (flags 0),
    // so the correction does not depend on stored settings: 1800 becomes 1619, while y = 100
    // already fits.
    dialog.OnDisplayChange();
    EXPECT_EQ(dialog.WindowRect().topLeft(), QPoint(1619, 100));
}

TEST_F(CSmartDialogTest, DialogNamedLaterTakesItsNameWhenFirstShown)
{
    // This constructor takes no name. The object name has to be set before the first show(),
    // because the dialog's name, and with it the profile keys, is taken from it then.
    CSmartDialog dialog(0.5F, 0.5F, 1, &parent);
    dialog.resize(301, 201);
    EXPECT_EQ(dialog.Name(), "");
    dialog.setObjectName("ArrivalDialog");
    dialog.show();
    EXPECT_EQ(dialog.Name(), "ArrivalDialog");
    dialog.Destroy();
    // Saving uses the name picked up at show(), not the empty one the dialog was built with.
    EXPECT_EQ(Stored("ArrivalDialog_POS_SAVED"), 1);
}

} // namespace
