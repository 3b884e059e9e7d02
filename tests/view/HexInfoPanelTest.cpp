// The hex information panel's window through mouse events on the offscreen platform: the
// selection by clicks and double clicks, select all, the fit of the stack list and its
// arrows, the record hit test, the detail mode on the right button, the four positions and
// the drawn panel probed with the diagnostic pictures.
#include "PanelBattle.h"

#include "Callbackk.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>

#include <gtest/gtest.h>

using panelpictures::CellColour;

namespace {

constexpr HexPos PanelHex{2, 2};

class CountingCallback : public Callbackk {
public:
    explicit CountingCallback(int& calls) : _calls(calls) {}
    void Call() override { ++_calls; }

private:
    int& _calls;
};

// A mouse event at a point of the panel's client area.
void Send(HexInfo& panel, QEvent::Type type, Qt::MouseButton button, QPoint point,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at = QPointF(point + panel.contentsRect().topLeft());
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, panel.mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(&panel, &event);
}

void Click(HexInfo& panel, QPoint point, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Send(panel, QEvent::MouseButtonPress, button, point, modifiers);
    Send(panel, QEvent::MouseButtonRelease, button, point, modifiers);
}

std::vector<int> Positions(const HexInfo& panel)
{
    std::vector<int> positions;
    for (const auto& box : panel.DrawnBoxes())
        positions.push_back(box.position);
    return positions;
}

class PanelWindow : public PanelBattle {
protected:
    void SetUp() override
    {
        PanelBattle::SetUp();
        for (const char* name : {"1er Ligne", "2e Ligne", "1er Cuirassiers"})
            Put(name, PanelHex.x, PanelHex.y);
    }
    // A vertical panel of the client height on the hex, counting its callbacks.
    std::unique_ptr<HexInfo> Vertical(int h, HexInfoPosition position = HexInfoLeft)
    {
        auto panel = Panel(position, 192, h);
        panel->SetSelectionCallback(std::make_unique<CountingCallback>(calls));
        panel->SetHex(PanelHex.x, PanelHex.y);
        return panel;
    }
    static QRgb PixelAt(const HexInfo& panel, QPoint p) { return panel.ClientImage().pixel(p) | 0xFF000000u; }

    int calls = 0;
};

} // namespace

TEST_F(PanelWindow, ClickTogglesARecordAndDoubleClickLeavesItAsItWas)
{
    auto panel = Vertical(600);
    EXPECT_EQ(Positions(*panel), (std::vector<int>{0, 1, 2}));
    Click(*panel, {20, 128 + 128 + 10});
    EXPECT_EQ(panel->SelectedIndices(), std::vector<int>{1});
    EXPECT_EQ(calls, 1);
    // The selected record's frame comes from the second column, row of its nation.
    const int row = At(PanelHex.x, PanelHex.y, 2).item->NationCode();
    EXPECT_EQ(PixelAt(*panel, {1, 257}), CellColour(Unitbox, row * 2 + 1));
    EXPECT_EQ(PixelAt(*panel, {1, 129}), CellColour(Unitbox, row * 2));
    Click(*panel, {20, 128 + 128 + 10});
    EXPECT_TRUE(panel->SelectedIndices().empty());
    EXPECT_EQ(calls, 2);

    // Down, up, double click, up: two toggles.
    const QPoint first{20, 140};
    Send(*panel, QEvent::MouseButtonPress, Qt::LeftButton, first);
    Send(*panel, QEvent::MouseButtonRelease, Qt::LeftButton, first);
    Send(*panel, QEvent::MouseButtonDblClick, Qt::LeftButton, first);
    Send(*panel, QEvent::MouseButtonRelease, Qt::LeftButton, first);
    EXPECT_TRUE(panel->SelectedIndices().empty());
    EXPECT_EQ(calls, 4);
    // The terrain box and the room below the last box select nothing.
    Click(*panel, {20, 60});
    Click(*panel, {20, 128 + 3 * 128 + 20});
    EXPECT_EQ(calls, 4);
}

TEST_F(PanelWindow, SelectAllSetHexAndSelectionAndClear)
{
    auto panel = Vertical(600);
    const int some[] = {0, 2};
    panel->SetHexAndSelection(PanelHex.x, PanelHex.y, some, 2);
    EXPECT_EQ(panel->SelectedIndices(), (std::vector<int>{0, 2}));
    EXPECT_EQ(calls, 0);
    panel->ToggleSelectAll();
    EXPECT_EQ(panel->SelectedIndices(), (std::vector<int>{0, 1, 2}));
    panel->ToggleSelectAll();
    EXPECT_TRUE(panel->SelectedIndices().empty());
    panel->SelectUnit(1);
    EXPECT_EQ(panel->SelectedIndices(), std::vector<int>{1});
    panel->ClearSelection();
    EXPECT_TRUE(panel->SelectedIndices().empty());
    EXPECT_EQ(calls, 4);
    // Setting the same hex again (a new scenario) empties the selection, without a callback.
    panel->SelectUnit(0);
    panel->SetHex(PanelHex.x, PanelHex.y);
    EXPECT_TRUE(panel->SelectedIndices().empty());
    EXPECT_EQ(calls, 5);
    // An empty hex: the terrain box alone, nothing to select.
    panel->SetHex(5, 5);
    EXPECT_TRUE(panel->DrawnBoxes().empty());
    panel->ToggleSelectAll();
    EXPECT_TRUE(panel->SelectedIndices().empty());
    Click(*panel, {20, 140});
    EXPECT_EQ(calls, 6);
    // A hex off the map (no battle yet) shows the empty terrain box.
    panel->SetHex(-1, 40);
    EXPECT_TRUE(panel->DrawnBoxes().empty());
    EXPECT_EQ(panel->ClientImage().pixel(190, 10) | 0xFF000000u, CellColour(TerrainV, 0));
}

TEST_F(PanelWindow, ArrowsScrollAStackThatDoesNotFit)
{
    auto panel = Vertical(300);
    EXPECT_EQ(Positions(*panel), std::vector<int>{0});
    EXPECT_TRUE(panel->HasMore());
    EXPECT_EQ(panel->BackArrow(), ShiftUpX);
    EXPECT_EQ(panel->ForwardArrow(), ShiftDownU);
    EXPECT_EQ(panel->Cursor(), QPoint(0, 128 + 128 + 16));
    EXPECT_EQ(PixelAt(*panel, {100, 260}), CellColour(ShiftDownU, 0));
    EXPECT_EQ(PixelAt(*panel, {10, 260}), CellColour(ShiftUpX, 0));

    const QPoint forward{100, 260};
    Send(*panel, QEvent::MouseButtonPress, Qt::LeftButton, forward);
    EXPECT_EQ(panel->ForwardArrow(), ShiftDownD);
    EXPECT_EQ(PixelAt(*panel, forward), CellColour(ShiftDownD, 0));
    // Released away from the arrow: no scroll.
    Send(*panel, QEvent::MouseButtonRelease, Qt::LeftButton, {100, 200});
    EXPECT_EQ(panel->FirstShown(), 0);
    EXPECT_EQ(panel->ForwardArrow(), ShiftDownU);

    Click(*panel, forward);
    EXPECT_EQ(panel->FirstShown(), 1);
    EXPECT_EQ(Positions(*panel), std::vector<int>{1});
    EXPECT_EQ(panel->BackArrow(), ShiftUpU);
    Click(*panel, forward);
    Click(*panel, forward);
    EXPECT_EQ(panel->FirstShown(), 2);
    EXPECT_FALSE(panel->HasMore());
    EXPECT_EQ(panel->ForwardArrow(), ShiftDownX);
    Click(*panel, {10, 260});
    EXPECT_EQ(panel->FirstShown(), 1);
    EXPECT_EQ(calls, 0);

    // The stack shrinks while scrolled: it fits, so the list starts at its head without arrows.
    const int positions[] = {2, 3};
    engine.RemoveUnits(PanelHex.x, PanelHex.y, positions, 2);
    panel->Repaint();
    EXPECT_EQ(panel->FirstShown(), 0);
    EXPECT_FALSE(panel->ArrowsShown());
    EXPECT_EQ(Positions(*panel), std::vector<int>{0});
}

TEST_F(PanelWindow, RecordsFoundFromTheFirstShown)
{
    Put("Voltigeurs", PanelHex.x, PanelHex.y);
    auto panel = Vertical(128 + 2 * 128 + 16);
    Click(*panel, {100, 128 + 256 + 8});
    ASSERT_EQ(panel->FirstShown(), 1);
    EXPECT_EQ(Positions(*panel), (std::vector<int>{1, 2}));
    Click(*panel, {20, 128 + 10});
    EXPECT_EQ(panel->SelectedIndices(), std::vector<int>{1});
    Click(*panel, {20, 128 + 128 + 10});
    EXPECT_EQ(panel->SelectedIndices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(calls, 2);
}

TEST_F(PanelWindow, RightButtonShowsDetailsWhileHeldAndShiftLatches)
{
    auto panel = Vertical(600);
    Send(*panel, QEvent::MouseButtonPress, Qt::RightButton, {20, 140});
    EXPECT_EQ(panel->DetailMode(), 1);
    EXPECT_TRUE(panel->DrawnBoxes()[0].detail);
    Send(*panel, QEvent::MouseButtonRelease, Qt::RightButton, {20, 140});
    EXPECT_EQ(panel->DetailMode(), 0);
    EXPECT_FALSE(panel->DrawnBoxes()[0].detail);

    Click(*panel, {20, 140}, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(panel->DetailMode(), 2);
    Click(*panel, {20, 140}, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(panel->DetailMode(), 0);
    Click(*panel, {20, 140}, Qt::RightButton, Qt::ShiftModifier);
    Click(*panel, {20, 140}, Qt::RightButton);
    EXPECT_EQ(panel->DetailMode(), 0);

    // A side under fog of war keeps its normal view (shown here because it is spotted).
    engine.SetFogOfWar(0, true);
    engine._spotted[1][PanelHex.x][PanelHex.y] = 1;
    Send(*panel, QEvent::MouseButtonPress, Qt::RightButton, {20, 140});
    ASSERT_FALSE(panel->DrawnBoxes().empty());
    EXPECT_FALSE(panel->DrawnBoxes()[0].detail);
    EXPECT_EQ(calls, 0);
}

TEST_F(PanelWindow, AllFourPositions)
{
    struct Case {
        HexInfoPosition position;
        QSize client;
        std::vector<int> boxes;
        QPoint secondBox;
        QPoint forward;
    };
    const Case cases[] = {
        {HexInfoLeft, {192, 300}, {0}, {}, {100, 260}},
        {HexInfoRight, {192, 420}, {0, 1}, {0, 256}, {100, 390}},
        {HexInfoTop, {600, 129}, {0, 1}, {350, 0}, {545, 70}},
        {HexInfoBottom, {800, 129}, {0, 1, 2}, {350, 0}, {}},
    };
    for (const Case& c : cases) {
        auto panel = Panel(c.position, c.client.width(), c.client.height());
        panel->SetHex(PanelHex.x, PanelHex.y);
        EXPECT_EQ(panel->ClientSize(), c.client);
        EXPECT_EQ(Positions(*panel), c.boxes) << c.position;
        EXPECT_EQ(panel->DrawnBoxes()[0].rect.topLeft(), panel->IsVertical() ? QPoint(0, 128) : QPoint(160, 0));
        if (c.boxes.size() > 1) {
            EXPECT_EQ(panel->DrawnBoxes()[1].rect.topLeft(), c.secondBox);
        }
        const InfoPicture background = panel->IsVertical() ? BlankboxV : BlankboxH;
        const QPoint corner(c.client.width() - 1, c.client.height() - 1);
        if (c.forward.isNull()) {
            EXPECT_FALSE(panel->ArrowsShown());
            EXPECT_EQ(PixelAt(*panel, corner), CellColour(background, 0));
            continue;
        }
        Click(*panel, c.forward);
        EXPECT_EQ(panel->FirstShown(), 1) << c.position;
        EXPECT_EQ(panel->DrawnBoxes()[0].position, 1);
        EXPECT_EQ(panel->BackArrow(), panel->IsVertical() ? ShiftUpU : ShiftLeftU);
        // The back arrow stands before the forward one: left of it in a strip, above it in a band.
        const QPoint back = panel->IsVertical() ? c.forward - QPoint(96, 0) : c.forward - QPoint(0, 64);
        Click(*panel, back);
        EXPECT_EQ(panel->FirstShown(), 0) << c.position;
    }
}

TEST_F(PanelWindow, LeaderFramesOverTheUnitFrameOnlyInAStrip)
{
    Put("Col. Premier", PanelHex.x, PanelHex.y, 0);
    const int positions[] = {1, 2, 3};
    engine.RemoveUnits(PanelHex.x, PanelHex.y, positions, 3);
    const int row = At(PanelHex.x, PanelHex.y, 1).item->NationCode();
    auto strip = Vertical(600);
    EXPECT_EQ(strip->DrawnBoxes()[0].rect, QRect(0, 128, 128, 128));
    EXPECT_EQ(PixelAt(*strip, {1, 129}), CellColour(Leaderbox, row * 2));
    EXPECT_EQ(PixelAt(*strip, {150, 129}), CellColour(Unitbox, row * 2));
    EXPECT_EQ(strip->Cursor(), QPoint(0, 256));

    auto band = Panel(HexInfoTop, 600, 129);
    band->SetHex(PanelHex.x, PanelHex.y);
    EXPECT_EQ(band->DrawnBoxes()[0].rect, QRect(160, 0, 128, 128));
    EXPECT_EQ(PixelAt(*band, {161, 1}), CellColour(Leaderbox, row * 2));
    EXPECT_EQ(PixelAt(*band, {160 + 128 + 5, 1}), CellColour(BlankboxH, 0));
}

TEST_F(PanelWindow, DrawnBoxesShowTheirPicturesAndSymbols)
{
    At(PanelHex.x, PanelHex.y, 1).item->SetNumber(13);
    auto panel = Vertical(600);
    const QPoint box(0, 128);
    // The unit picture cell 13, the symbol cell of a unit in line facing up.
    EXPECT_EQ(PixelAt(*panel, box + QPoint(21 + 30, 3 + 40)), CellColour(UnitsSheet, 13));
    const int symbol = UnitBox::SymbolCell(engine, At(PanelHex.x, PanelHex.y, 1), false);
    EXPECT_EQ(PixelAt(*panel, box + QPoint(95 + 16, 98 + 16)), panelpictures::SymbolColour(symbol));
    EXPECT_EQ(PixelAt(*panel, box + QPoint(2 + 90, 84 + 1)), CellColour(Unitname, 0));
    EXPECT_EQ(PixelAt(*panel, {190, 10}), CellColour(TerrainV, 0));

    // Seen but not identified: the allies' picture of the unidentified stack.
    panel->SetHex(5, 5);
    Put("Foot Regiment", 5, 5);
    engine.SetFogOfWar(1, true);
    engine._spotted[0][5][5] = 2;
    panel->SetHex(5, 5);
    EXPECT_EQ(Positions(*panel), std::vector<int>{-1});
    EXPECT_EQ(PixelAt(*panel, box + QPoint(10 + 30, 3 + 40)), CellColour(UnknownSheet, 0));
}

TEST_F(PanelWindow, AMissingPictureLeavesTheBackground)
{
    const TempHome missing;
    panelpictures::Write(missing.Path().string(), Unitbox);
    const HomeFolder home(missing.Path().string());
    auto panel = Vertical(600);
    EXPECT_EQ(panel->UnitBoxSize(), QSize(190, 128));
    EXPECT_EQ(Positions(*panel), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(PixelAt(*panel, {1, 129}), CellColour(BlankboxV, 0));
    EXPECT_EQ(PixelAt(*panel, {21 + 30, 128 + 3 + 40}), CellColour(UnitsSheet, 0));
}

// A name longer than its strip keeps its beginning and loses its end behind an ellipsis;
// one that fits is drawn whole.
TEST_F(PanelWindow, NamesFitTheirStripCutAtTheRight)
{
    auto panel = Vertical(600);
    const QFontMetrics metrics(panel->Font(PanelFont::Name));
    const int width = UnitBox::NameRect(Frame()).width();
    const struct {
        QString name;
        bool whole;
    } cases[] = {
        {"", true},
        {"Guard", true},
        {"1er Ligne", true},
        {"1er Chasseurs a Cheval", false},
        {"Division de Cavalerie Legere de la Garde", false},
        {QString(200, 'W'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString fitted = FittedText(metrics, c.name, width);
        EXPECT_LE(metrics.horizontalAdvance(fitted), width);
        if (c.whole) {
            EXPECT_EQ(fitted, c.name);
            continue;
        }
        // The font's ellipsis character, or three dots in a font without one.
        const QString ellipsis = fitted.endsWith(QChar(0x2026)) ? QString(QChar(0x2026)) : QString("...");
        ASSERT_TRUE(fitted.endsWith(ellipsis)) << fitted.toStdString();
        const QString kept = fitted.chopped(static_cast<int>(ellipsis.size()));
        EXPECT_GE(kept.size(), 3) << fitted.toStdString();
        EXPECT_TRUE(c.name.startsWith(kept)) << fitted.toStdString();
    }
}

// The status lines of a unit at full strength keep clear of the box's right edge, and each
// stays whole in the size the panel draws it in.
TEST_F(PanelWindow, StatusLinesStayWholeAndClearOfTheBoxEdge)
{
    constexpr int Margin = 3;
    auto panel = Vertical(600);
    const BoxContents box = UnitBox::Normal(engine, view, PanelHex, At(PanelHex.x, PanelHex.y, 0), Frame());
    ASSERT_NE(box.Find("Strength 100%"), nullptr);
    for (const PanelText& text : box.texts) {
        // The status lines stand in one column right of the picture.
        if (text.font != PanelFont::Status || text.rect.left() != 102)
            continue;
        SCOPED_TRACE(text.text);
        EXPECT_LE(text.rect.right() + 1, Frame().unitBox.width() - Margin);
        const QString string = QString::fromStdString(text.text);
        const QFont drawn = FontToFit(panel->Font(PanelFont::Status), string, text.rect.width());
        EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(string), text.rect.width());
        EXPECT_GE(drawn.pixelSize(), 10);
    }
}

// The panel draws a long name as its fitted form: the same pixels as the fitted text itself.
TEST_F(PanelWindow, ALongNameIsDrawnAsItsFittedForm)
{
    const QString name = "Division de Cavalerie Legere de la Garde";
    Item& item = *At(PanelHex.x, PanelHex.y, 0).item;
    item.SetName(XCString(name.toStdString().c_str()));
    auto panel = Vertical(600);
    const QImage longName = panel->ClientImage();
    const QString fitted =
        FittedText(QFontMetrics(panel->Font(PanelFont::Name)), name, UnitBox::NameRect(Frame()).width());
    ASSERT_NE(fitted, name);
    item.SetName(XCString(fitted.toStdString().c_str()));
    panel->SetHex(PanelHex.x, PanelHex.y);
    EXPECT_TRUE(panel->ClientImage() == longName);
}
