// The unit icon lists on the offscreen platform: where symbol, marker and text go, the
// inverted and marked rows, and which unit each list shows at a row.
#include "ArtList.h"
#include "Control.h"
#include "CounterList.h"
#include "IconRowLayout.h"
#include "LeaderList.h"
#include "RulesBattle.h"
#include "TargetList.h"
#include "TestApplication.h"
#include "UndoView.h"
#include "UnitList.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using rulesbattle::RulesBattle;

// The cell number that the symbol functions in these tests return for each unit. It must lie
// inside the synthetic sheet and differ from IconRowLayout::DisorderCell, or the blue marker would
// paint over the red symbol.
constexpr int SymbolCell = 48;
// Symbol and marker are opaque pure colours, so a grabbed pixel can be compared exactly with
// QColor::rgb().
const QColor SymbolColour(255, 0, 0);
const QColor MarkerColour(0, 0, 255);

// A sheet of nine rows of twelve transparent cells; the symbol cell is red, the disorder
// marker blue.
QImage SyntheticSheet()
{
    // 12 columns and 9 rows of 32 pixels make 384 x 288, enough for the marker's cell, which
    // starts at (96, 224) and ends at (127, 255).
    QImage sheet(12 * 32, 9 * 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill is needed before two of its cells are
    // painted.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.fillRect(SymbolCellRect(SymbolCell), SymbolColour);
    painter.fillRect(SymbolCellRect(IconRowLayout::DisorderCell), MarkerColour);
    return sheet;
}

// Pins the row geometry as plain numbers, without a widget. The 32-pixel symbol is centred on the
// row's height: the row spans y 20 to 33 with its centre at 26, and the symbol spans 11 to 42, so
// it sticks out above and below. Its left edge is at -5 and its last column at 26, hence text from
// 27. With a marker at 20 to 51 the text moves to 45, still inside the marker's cell.
TEST(IconRowLayout, TextStartsAfterSymbolAndMarker)
{
    const QRect row(0, 20, 200, 14);
    const struct {
        bool marker;
        QRect symbol;
        QRect markerRect;
        int textLeft;
    } cases[] = {
        {false, QRect(-5, 11, 32, 32), QRect(), 27},
        {true, QRect(-5, 11, 32, 32), QRect(20, 10, 32, 32), 45},
    };
    for (const auto& c : cases) {
        const IconRowLayout layout = LayOutIconRow(row, c.marker);
        EXPECT_EQ(layout.symbol, c.symbol);
        EXPECT_EQ(layout.marker, c.markerRect);
        // The text strip keeps the row's own top, right and bottom edges; the marker moves just
        // its left edge.
        EXPECT_EQ(layout.text, QRect(QPoint(c.textLeft, 20), row.bottomRight()));
    }
    // Column 3 and row 7 of the sheet, as 3 * 32 = 96 and 7 * 32 = 224.
    EXPECT_EQ(SymbolCellRect(IconRowLayout::DisorderCell).topLeft(), QPoint(96, 224));
}

class IconLists : public RulesBattle<UndoView<Control>> {
protected:
    void SetUp() override
    {
        // Widgets need a running QApplication, so this comes before the battle is set up and
        // before a test builds its list.
        TestApplication();
        RulesBattle<UndoView<Control>>::SetUp();
    }

    // Builds a loose record for a named item without putting it on the map, which is what Put is
    // for. The flags are added to those the record starts with and do not replace them.
    UnitState Record(const std::string& name, unsigned flags = 0)
    {
        UnitState record(ItemNamed(name));
        record.flags |= flags;
        return record;
    }

    // Gives the list the synthetic sheet and the same symbol for each unit, then waits until the
    // window is exposed so that rows have their final rectangles before a test clicks or grabs. A
    // failed ASSERT here ends this helper, not the calling test.
    void Show(IconList& list)
    {
        list.SetSymbols(&_sheet, [](const UnitState&) { return SymbolCell; });
        list.resize(240, 120);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Grabs the viewport rather than the whole list, because visualItemRect gives viewport
    // coordinates; with the frame included, the pixel positions would be shifted.
    QImage Grab(IconList& list) { return list.viewport()->grab().toImage(); }

    // The first pixel of the row's text strip, from x = 27 on, that is neither the base
    // colour nor the marker's: where its text starts.
    static int TextStart(const QImage& image, const IconList& list, int row)
    {
        const QRect rect = list.visualItemRect(list.item(row));
        const QRgb base = list.palette().color(QPalette::Base).rgb();
        // Goes column by column, so the first hit is the leftmost text pixel whatever its height.
        // The marker's colour has to be skipped because its cell reaches to x = 51, past the
        // text's start at 45. A row without text gives -1.
        for (int x = 27; x < rect.right(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (image.pixel(x, y) != base && image.pixel(x, y) != MarkerColour.rgb())
                    return x;
        return -1;
    }

    // Reads the pixel at x on the row's middle line, where the vertically centred symbol and
    // marker are sure to be hit.
    static QRgb At(const QImage& image, const IconList& list, int row, int x)
    {
        return image.pixel(x, list.visualItemRect(list.item(row)).center().y());
    }

    // Handed to the lists by address, so it lives in the fixture, which outlasts the lists local
    // to a test. It is built before SetUp runs, which works because filling a QImage needs no
    // application.
    QImage _sheet = SyntheticSheet();
};

TEST_F(IconLists, SymbolMarkerAndTextOfEachRow)
{
    XCList<UnitState> units;
    units.Append(Record("1er Ligne", UnitFlag::Disordered));
    units.Append(Record("2e Ligne"));
    units.Append(Record("Col. Premier", UnitFlag::Disordered));
    CounterList list(units);
    Show(list);
    const QImage image = Grab(list);
    // Row 0 shows its marker over the symbol's right part; rows 1 and 2 (a leader) show none.
    EXPECT_EQ(At(image, list, 0, 10), SymbolColour.rgb());
    // x = 22 lies in both the symbol (-5 to 26) and the marker (20 to 51), so blue here proves
    // that the marker is painted last; x = 10 above is covered by the symbol alone.
    EXPECT_EQ(At(image, list, 0, 22), MarkerColour.rgb());
    EXPECT_EQ(At(image, list, 1, 22), SymbolColour.rgb());
    EXPECT_EQ(At(image, list, 2, 22), SymbolColour.rgb());
    const int disordered = TextStart(image, list, 0);
    const int ordered = TextStart(image, list, 1);
    // The strip starts at 45 or 27, and the first glyph may begin a few pixels further right,
    // hence a range of five pixels instead of an exact value.
    EXPECT_GE(disordered, 45);
    EXPECT_LT(disordered, 50);
    EXPECT_GE(ordered, 27);
    EXPECT_LT(ordered, 32);
    // The leader's record carries the Disordered flag too, yet its text starts where that of an
    // ordered unit does: no space is kept for a marker that is not drawn.
    EXPECT_EQ(TextStart(image, list, 2), ordered);
    EXPECT_EQ(list.item(0)->text().toStdString(), "1er Ligne");
}

TEST_F(IconLists, ClickedRowInvertsItsTextAreaOnly)
{
    XCList<UnitState> units;
    units.Append(Record("1er Ligne"));
    units.Append(Record("2e Ligne"));
    CounterList list(units);
    Show(list);
    const QRect row = list.visualItemRect(list.item(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(row.right() - 10, row.center().y()));
    ASSERT_EQ(list.currentRow(), 1);
    const QImage image = Grab(list);
    const QRgb base = list.palette().color(QPalette::Base).rgb();
    // Computed from the palette's base colour, so the test holds for other themes as well: white
    // (255, 255, 255) becomes black (0, 0, 0).
    const QRgb inverted = qRgb(255 - qRed(base), 255 - qGreen(base), 255 - qBlue(base));
    EXPECT_EQ(image.pixel(row.right() - 2, row.center().y()), inverted);
    // The symbol is still pure red, so the inversion starts to the right of it.
    EXPECT_EQ(At(image, list, 1, 10), SymbolColour.rgb());
    EXPECT_EQ(image.pixel(row.right() - 2, list.visualItemRect(list.item(0)).center().y()), base);
}

// Every row marked, as the artillery dialog marks the guns without a target in sight.
class MarkedCounterList : public CounterList {
public:
    using CounterList::CounterList;
    bool IsMarked(int) const override { return true; }
};

// The widest grey-level step between the row's background (at its right end) and any pixel
// of its text area inside the focus rectangle: how well its text stands out.
int TextContrast(const QImage& image, const QRect& row)
{
    const int background = qGray(image.pixel(row.right() - 2, row.center().y()));
    int widest = 0;
    // 29 is the text's left edge without a marker, 27, plus two pixels for the focus rectangle;
    // the same margin is left out at the other three sides. An empty text area gives 0.
    for (int x = 29; x < row.right() - 2; ++x)
        for (int y = row.top() + 2; y <= row.bottom() - 2; ++y)
            widest = std::max(widest, std::abs(qGray(image.pixel(x, y)) - background));
    return widest;
}

TEST_F(IconLists, ASelectedRowReadsAsWellMarkedOrNot)
{
    // The light grey of greyed text on an X desktop, which the lists take as their mark colour.
    const QPalette desktop = QApplication::palette();
    QPalette grey = desktop;
    // With a grey of 190, marked text on the black selected row differs from it by 190 and passes
    // the limit of 150. Were the grey inverted along with the background, it would be 255 - 190 =
    // 65 and fail.
    grey.setColor(QPalette::Disabled, QPalette::Text, QColor(190, 190, 190));
    QApplication::setPalette(grey);
    XCList<UnitState> units;
    units.Append(Record("1er Ligne"));
    units.Append(Record("2e Ligne"));
    CounterList plain(units);
    MarkedCounterList marked(units);
    for (IconList* list : {static_cast<IconList*>(&plain), static_cast<IconList*>(&marked)}) {
        Show(*list);
        const QRect row = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 10, row.center().y()));
        ASSERT_EQ(list->currentRow(), 1);
        const QImage image = Grab(*list);
        EXPECT_EQ(qGray(image.pixel(row.right() - 2, row.center().y())), 0) << "the text area is inverted";
        EXPECT_GE(TextContrast(image, row), 150) << (list == &marked ? "marked" : "plain");
        list->hide();
    }
    // The palette belongs to the whole application, so it is put back for the tests that follow.
    QApplication::setPalette(desktop);
}

TEST_F(IconLists, RowsWithoutUnitOrSheetStayPlain)
{
    IconList plain;
    plain.addItem("no unit here");
    Show(plain);
    const QImage blank = Grab(plain);
    const QRect row = plain.visualItemRect(plain.item(0));
    const QRgb base = plain.palette().color(QPalette::Base).rgb();
    // The item has a text, but a row without a unit paints nothing along its middle line, not even
    // that text.
    for (int x = 0; x < row.right(); ++x)
        ASSERT_EQ(blank.pixel(x, row.center().y()), base) << x;

    XCList<UnitState> units;
    units.Append(Record("1er Ligne"));
    CounterList list(units);
    Show(list);
    // Replaces the sheet that Show has just set. The symbol's place then stays empty, but the text
    // does not move left into it.
    list.SetSymbols(nullptr, [](const UnitState&) { return SymbolCell; });
    const QImage image = Grab(list);
    EXPECT_EQ(At(image, list, 0, 10), base);
    EXPECT_GE(TextStart(image, list, 0), 27);
}

TEST_F(IconLists, LongNamesKeepTheirWholeText)
{
    const std::string name(200, 'N');
    // The rename has to come first, since Record below looks the item up by its new name. Two
    // hundred letters are far wider than the 240-pixel list, so drawing has to cope with text that
    // does not fit.
    ItemNamed("1er Ligne")->SetName(name.c_str());
    XCList<UnitState> units;
    units.Append(Record(name));
    CounterList list(units);
    Show(list);
    EXPECT_EQ(list.item(0)->text().size(), 200);
    EXPECT_FALSE(Grab(list).isNull());
}

TEST_F(IconLists, MarkedRowsDrawTheirTextGrey)
{
    LeaderList list;
    list.AddLeader(Record("Col. Premier"));
    list.AddLeader(Record("Maj. Second"));
    // The position is needed before MarkAbsent looks for the leaders: Col. Premier is now on the
    // map, while Maj. Second is nowhere and gets the mark.
    Put("Col. Premier", 2, 2);
    list.MarkAbsent(engine);
    EXPECT_FALSE(list.IsMarked(0));
    EXPECT_TRUE(list.IsMarked(1));
    Show(list);
    const QImage image = Grab(list);
    // Looks for one pixel of exactly this colour in the row's text strip; blended pixels at the
    // edges of letters do not count.
    const auto hasColour = [&](int row, QRgb colour) {
        const QRect rect = list.visualItemRect(list.item(row));
        for (int x = 27; x < rect.right(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    };
    const QRgb text = list.palette().color(QPalette::Text).rgb();
    EXPECT_TRUE(hasColour(0, text));
    EXPECT_TRUE(hasColour(1, list.MarkColour().rgb()));
    EXPECT_FALSE(hasColour(1, text));
}

TEST_F(IconLists, LeadersOfHigherFormationsTravelAndAbsentOnesAreMarked)
{
    LeaderList list;
    for (const char* name : {"Gen. Corps", "Gen. Premier", "Col. Premier", "Maj. Second", "Col. Deux"})
        list.AddLeader(Record(name, UnitFlag::Travel));
    Put("Gen. Premier", 1, 1);
    // An empty entry is appended and then filled in place, here and for the scheduled
    // reinforcements below. Leaders found in either list count as present although they are not on
    // the map.
    engine.Arrivals(-1).Append({});
    engine.Arrivals(-1).First()->_item.units.Append(Record("Col. Deux"));
    engine.ScheduledReinforcements().Append({});
    engine.ScheduledReinforcements().First()->_item.group.units.Append(Record("Maj. Second"));
    list.MarkAbsent(engine);
    // Both tables follow the order of the AddLeader calls. The two generals keep Travel and the
    // other three lose it. Gen. Corps and Col. Premier are neither on the map nor among arrivals
    // or reinforcements, so rows 0 and 2 are marked.
    const bool travel[] = {true, true, false, false, false};
    const bool marked[] = {true, false, true, false, false};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ((list.ItemAt(row)->flags & UnitFlag::Travel) != 0, travel[row]) << row;
        EXPECT_EQ(list.IsMarked(row), marked[row]) << row;
    }
    EXPECT_EQ(list.ItemAt(5), nullptr);
}

TEST_F(IconLists, CounterListKeepsItsOwnCopy)
{
    XCList<UnitState> units;
    units.Append(Record("1er Ligne"));
    CounterList list(units);
    // Overwriting the source's first record and appending a second must not reach the list: it
    // still shows 1er Ligne as its single row, and rows on both sides of it give null.
    units.First()->_item = Record("2e Ligne");
    units.Append(Record("3e Ligne"));
    ASSERT_NE(list.ItemAt(0), nullptr);
    EXPECT_EQ(list.ItemAt(0)->item, ItemNamed("1er Ligne"));
    EXPECT_EQ(list.ItemAt(1), nullptr);
    EXPECT_EQ(list.ItemAt(-1), nullptr);
}

TEST_F(IconLists, UnitListReadsTheHexAtEveryDraw)
{
    Put("Foot Regiment", 2, 2);
    Put("Col. Test", 2, 2);
    UnitList list(engine);
    list.SetHex(2, 2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text().toStdString(), "[550M] Foot Regiment, Line Brigade");
    EXPECT_EQ(list.item(1)->text().toStdString(), "Col. Test, Line Brigade");
    // Changes the record in the hex itself without another SetHex. ItemAt must return the new
    // strength, so this list refers to the stack's records where CounterList keeps copies.
    Stack(2, 2).First()->_item.strength = 100;
    EXPECT_EQ(list.ItemAt(0)->strength, 100);
    EXPECT_EQ(list.ItemAt(2), nullptr);
}

TEST_F(IconLists, TargetListRowZeroIsTheFirstUnitThatIsNoLeader)
{
    Put("Col. Test", 3, 2);
    Put("Foot Regiment", 3, 2, UnitFlag::LowAmmunition);
    Put("Horse Regiment", 3, 2);
    Put("1er Ligne", 3, 3);
    // The second hex, (3, 2), is the one whose units are listed; 1er Ligne at (3, 3) does not
    // appear.
    TargetList list(engine, {1}, HexPos(3, 3), HexPos(3, 2));
    list.Fill();
    ASSERT_GE(list.count(), 1);
    EXPECT_EQ(list.item(0)->text().toStdString(), "Foot Regiment");
    EXPECT_EQ(list.currentRow(), 0);
    // Col. Test was put into the hex first but is passed over, so the rows count units that are
    // not leaders: Foot Regiment is 0, Horse Regiment 1, and row 2 has none. The mark falls on the
    // unit with LowAmmunition.
    EXPECT_EQ(list.ItemAt(0)->item, ItemNamed("Foot Regiment"));
    EXPECT_EQ(list.ItemAt(1)->item, ItemNamed("Horse Regiment"));
    EXPECT_EQ(list.ItemAt(2), nullptr);
    EXPECT_TRUE(list.IsMarked(0));
    EXPECT_FALSE(list.IsMarked(1));
}

TEST_F(IconLists, ArtListRowsNameTheGunAndMarkThoseWithoutTarget)
{
    Put("Batterie a pied", 2, 2);
    Put("1er Ligne", 2, 2);
    ArtList list(engine);
    list.AddGun(1, 2, 2);
    // The hex holds two units and number 7 matches neither. The row is added all the same, and
    // ItemAt gives null for it.
    list.AddGun(7, 2, 2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text().toStdString(), "Batterie a pied at (2, 2)");
    EXPECT_EQ(list.ItemAt(0)->item, ItemNamed("Batterie a pied"));
    EXPECT_EQ(list.ItemAt(1), nullptr);
    list.RefreshTargets();
    EXPECT_TRUE(list.IsMarked(0));
    // Row 2 is past the last row and still counts as marked, so callers must not take a mark as
    // proof that a row exists.
    EXPECT_TRUE(list.IsMarked(2));
    list.RemoveEntry(1);
    // After the first removal one entry is left, so index 5 is out of range and must change
    // nothing. The visible rows and Entries() have to stay in step.
    list.RemoveEntry(5);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(engine._blockingHex.x, -1);
}

} // namespace
