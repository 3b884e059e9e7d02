// The top of the main window's chain: what a click on the map means by the
// phase, the move or fire mode and the keys held; the keys, the icons, and
// the help and log-level commands.
#include "MainWindow.h"

#include "Auxiliary.h"
#include "Callbackk.h"
#include "ClickRules.h"
#include "Control.h"
#include "HexGeometry.h"
#include "Logging.h"
#include "MessageBox.h"
#include "ProgramAccel.h"
#include "StartValues.h"
#include "ToolCommandLine.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Ties a help command to its PDF. The file name is a string literal, so the pointer that the
// command's lambda copies stays valid as long as the program runs.
struct Manual {
    unsigned id;
    const char* file;
};

// RegisterCommands walks this table, so a new row gives a manual its command; its place in the
// menu comes from the separate menu rows.
const Manual Manuals[] = {
    {MainWindow::GeneralHelp, "qdr.pdf"},       {MainWindow::CampaignNotes, "Notes.pdf"},
    {MainWindow::UsersManual, "user.pdf"},      {MainWindow::GettingStarted, "Started.pdf"},
    {MainWindow::ChangesFile, "changelog.pdf"},
};

// The game's icon: a hex in the colours of the two sides.
QPixmap IconPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF hex;
    // One pixel less than half the size keeps the corners inside the image: size 32 gives radius
    // 15 around 16, so the hex reaches from x 1 to x 31.
    const double r = size / 2.0 - 1;
    for (int corner = 0; corner < 6; ++corner) {
        // Corners lie 60 degrees apart from angle 0, so the hex has a point at its left and right
        // and flat edges above and below.
        const double a = M_PI / 3 * corner;
        hex << QPointF(size / 2.0 + r * std::cos(a), size / 2.0 + r * std::sin(a));
    }
    // The outline grows with the icon: 2 pixels at size 32, 1 at size 16. The lower bound keeps a
    // smaller size from rounding down to 0.
    p.setPen(QPen(QColor(40, 30, 20), std::max(1, size / 16)));
    p.setBrush(QColor(30, 60, 150));
    p.drawPolygon(hex);
    p.setBrush(QColor(180, 30, 30));
    p.drawEllipse(QPointF(size / 2.0, size / 2.0), r / 2.5, r / 2.5);
    return QPixmap::fromImage(image);
}

} // namespace

MainWindow::MainWindow(const char* startFile, MultiPlayerMode startMode, bool startIsBattle, bool campaign,
                       int campaignSide, QWidget* parent)
    : FileMenu(startFile, startMode, startIsBattle, campaign, campaignSide, parent)
{
    using Handler = ClassCallbackk<MainWindow>;
    // The handlers are told apart by position alone. All five have the same type, so the compiler
    // would not notice two that were swapped.
    View().SetCallbacks(
        new Handler(this, &MainWindow::OnHexSelected), new Handler(this, &MainWindow::OnHexDoubleClicked),
        new Handler(this, &MainWindow::OnHexRightClicked), new Handler(this, &MainWindow::OnHexAltRightClicked),
        new Handler(this, &MainWindow::OnHexDragged));
}

MainWindow::~MainWindow() = default;

bool MainWindow::OnCreate()
{
    // The lower layers come first. If they fail, no keys, icons or application-state connection
    // are set up here, and the failure is passed up.
    if (!FileMenu::OnCreate()) {
        return false;
    }
    LoadAccelerators(*this, Commands());
    SetIcons();
    // Edge scrolling rests while the game is not the active application.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { View().SetPaused(state != Qt::ApplicationActive); });
    return true;
}

void MainWindow::SetIcons()
{
    // Each size is drawn on its own, so the small icon keeps a clear outline instead of being
    // scaled down from the large one.
    QIcon icon;
    icon.addPixmap(IconPicture(32));
    icon.addPixmap(IconPicture(16));
    setWindowIcon(icon);
}

void MainWindow::RegisterCommands()
{
    FileMenu::RegisterCommands();
    for (const Manual& manual : Manuals) {
        // A missing manual is not reported.
        Commands().Add(manual.id, nullptr, [file = manual.file] { OpenManual(file, nullptr); });
    }
    Commands().Add(About, nullptr,
                   [] { MessageBoxX(AboutText().c_str(), "About Vellmoor", BoxOk | BoxIconInformation); });
    // The level is the distance from the first id: 1408 sets level 0, 1412 level 4 and 1417 level
    // 9. It is captured by value because id changes with each pass.
    for (unsigned id = FirstLogLevel; id <= LastLogLevel; ++id) {
        Commands().Add(id, nullptr, [level = static_cast<int>(id - FirstLogLevel)] { SetLogLevel(level); });
    }
}

std::string MainWindow::AboutText()
{
    return _Game + " " + ToolVersion() +
           "\r\nA tactical game of the horse-and-musket era on a hex map.\r\n"
           "Kelvane LLC";
}

// Gathers the state that the click rules judge, so that they decide without touching the window or
// the engine. The current hex is where the selected units stand, the click hex is the target.
ClickFacts MainWindow::Facts(bool gunSelected)
{
    Control& e = Engine();
    const HexPos current = View().CurrentHex();
    const HexPos target = View().ClickHex();
    std::vector<int> selection = HexInfo().SelectedIndices(HexInfoPanel::MaxSelected);
    ClickFacts f;
    f.localControl = IsLocalControl();
    f.computerRuns = e._aiActive != 0;
    f.editingOrder = IsEditingOrder();
    f.gunSelected = gunSelected;
    f.moveMode = IsMoveMode();
    f.meleePhase = e._phase == MeleePhase;
    // ToListPositions turns the indices into 1-based positions in place and returns their count.
    // It must run before SelectionAllExtraMove below, which takes positions.
    f.selected = ToListPositions(selection.data(), static_cast<int>(selection.size()));
    // Both tests are needed: a hex of the other side whose units are not shown is not reported as
    // an enemy.
    f.targetIsEnemy = e.UnitsShown(target.x, target.y) && e.SideOfHex(target.x, target.y) != e._side;
    // Only a distance of exactly 1 counts, so a click on the current hex itself (distance 0) is
    // not adjacent.
    f.adjacent = HexDistance(current.x, current.y, target.x, target.y) == 1;
    // The engine is asked only in the melee phase and with at least one unit selected.
    f.allExtraMove = f.selected > 0 && f.meleePhase &&
                     e.SelectionAllExtraMove(current.x, current.y, selection.data(), f.selected, target.x, target.y);
    f.meleeTarget = IsMeleeTarget(current.x, current.y, target.x, target.y);
    return f;
}

// Carries out what the click rules chose. The gun's position and hex matter only to FireArtillery;
// other actions can leave them at their defaults.
void MainWindow::Perform(ClickAction action, int gunPosition, const HexPos& gun)
{
    const HexPos target = View().ClickHex();
    switch (action) {
    case ClickAction::RefuseRemote: ShowMessage(RemoteRefusal); break;
    case ClickAction::RefuseComputerRuns: ShowMessage(AIControlRefusal); break;
    case ClickAction::SetObjective:
        SetOrderObjective(target.x, target.y);
        View().RedrawAll();
        SelectHex(target.x, target.y);
        break;
    case ClickAction::FireArtillery: FireArtillery(gunPosition, gun.x, gun.y, target.x, target.y); break;
    case ClickAction::FireAtHex: FireAtClickedHex(); break;
    case ClickAction::AutoFire: AutoFire(); break;
    case ClickAction::BeginMelee: BeginMeleeAt(target.x, target.y); break;
    case ClickAction::ExtraMove:
        // The melee being set up is dropped before the units step away, in the same order as
        // MeleeMenu::MoveInto.
        ClearMelee();
        MoveStep(target.x, target.y);
        break;
    case ClickAction::Melee: MeleeFromMap(); break;
    case ClickAction::RefuseOutsideMovement: ShowMessage("Cannot move units unless in Movement Phase"); break;
    case ClickAction::RefuseNotAdjacent: ShowMessage("Cannot attack from non-adjacent hex"); break;
    case ClickAction::Move: MoveToClickedHex(); break;
    case ClickAction::SelectHex: SelectHex(target.x, target.y); break;
    }
}

void MainWindow::OnHexSelected()
{
    // The view has already changed its current hex. The refresh comes last, so that it shows the
    // state after the moves are committed.
    ClearFeedback();
    CommitMoves();
    RefreshHotSpot();
}

void MainWindow::OnHexDoubleClicked()
{
    // A double click bypasses Facts and Perform, so it has to check for remote control itself.
    if (!IsLocalControl()) {
        ShowMessage("Cannot select units while under Remote Control");
        return;
    }
    HexInfo().ToggleSelectAll();
}

void MainWindow::OnHexRightClicked()
{
    ClearFeedback();
    int gunPosition = 0;
    // These values stand until CurrentArtilleryEntry fills in the gun's position and hex; its
    // result tells the click rules whether a gun is selected.
    HexPos gun{-1, -1};
    const bool gunSelected = CurrentArtilleryEntry(gunPosition, gun.x, gun.y);
    Perform(RightClickAction(Facts(gunSelected)), gunPosition, gun);
}

void MainWindow::OnHexAltRightClicked() { Perform(AltRightClickAction(Facts(false))); }

void MainWindow::OnHexDragged() { Perform(DragAction(Facts(false))); }
