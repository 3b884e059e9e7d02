// The sixth layer of the map view: the forces in the flat views. Each stack is drawn as
// offset counters with the symbol of one chosen unit on top, with fortifications, bridges,
// objective and supply-source markers, markers of hidden units, division colour marks and
// the strength and combat-modifier labels; fog of war decides what a side may see. The
// layer also holds the highlight modes and their test (ForcesDrawHighlight.cpp).
#pragma once

#include "Direction.h"
#include "Item.h"
#include "MapCopy.h"

#include <QColor>
#include <QPen>
#include <QString>

class Control;

// -1 none, else the menu command number minus 801 (0 to 16).
using HighlightMode = int;

class ForcesDraw : public MapCopy {
    Q_OBJECT

public:
    static constexpr HighlightMode NoHighlight = -1;
    static constexpr HighlightMode HighlightOrganisationMode = 10;
    static constexpr HighlightMode HighlightFireRangeMode = 15;
    static constexpr HighlightMode HighlightCommandedMode = 16;

    explicit ForcesDraw(Control& engine, QWidget* parent = nullptr);
    ~ForcesDraw() override;

    void DrawArea(QPainter& p, const QRect& mapRect) override;
    int GetSeason() const override;
    // Clears an organisation highlight and takes the battle's map file name, then resets.
    void Reset() override;
    virtual void DrawUnitsInRange(QPainter& p, int x0, int y0, int columns, int rows);

    bool NeedsDrawing(int x, int y) const;
    // The division colour mark of a unit inside its counter (or base) rectangle.
    void DrawDivisionMark(QPainter& p, const UnitState& unit, const QRect& rect, bool outlined);
    // The colour of the nearest army, wing, corps or division above the item (else its own).
    static QColor DivisionColour(const Item* item);
    // The label text of a stack's men and guns with and without fog of war.
    static QString StrengthText(int men, int guns, bool limbered, bool fog, bool hideTens);
    // The strength label of a hex as the local player may read it; empty when none.
    QString StrengthLabel(int x, int y);
    // The stack's shown unit: a leader or a unit by the option "leaders".
    const UnitState* ShownUnit(int x, int y) const;
    // The details of the hex's stack may be shown (fog of war and spotters decide).
    bool DetailsShown(int x, int y);

    void SetCarnage(bool on);
    void SetDivisionColours(bool on);
    void SetLeadersOnTop(bool on);
    void SetShowSupplySources(bool on);
    void SetAltHighlight(bool on);
    void SetAltOutline(bool on);
    void SetUnitBases(bool on);
    void SetUnitFlags(bool on);
    // The style clamped into 0 .. 2; the first run of the option's callback stores it only.
    void SetUnits2D(int style, bool firstRun = false);
    void ToggleObjectives();
    void ToggleAIOrders();
    void ToggleUnits();
    // The phase changed: redraws when what is shown depends on the state a phase alters.
    void RefreshAfterPhase();

    bool ShowObjectives() const { return _showObjectives; }
    bool ShowUnits() const { return _showUnits; }
    bool ShowBases() const { return _showBases; }
    bool ShowFlags() const { return _showFlags; }
    bool ShowCarnage() const { return _showCarnage; }
    bool DivisionColours() const { return _divisionColours; }
    bool LeadersOnTop() const { return _leadersOnTop; }
    bool ShowAIOrders() const { return _showAIOrders; }
    bool ShowSupplySources() const { return _showSupplySources; }
    // The labels' alternative look, read by the hex information panel.
    bool AltLabels() const { return _altLabels; }

    // ---- Highlight modes (ForcesDrawHighlight.cpp) ----

    // 0 not marked, 1 first colour, 2 second colour.
    int HighlightTest(const UnitState& unit, int x, int y);
    void ToggleHighlight(HighlightMode mode);
    void HighlightOrganization(Item* item, Item* item2);
    void HighlightFireRange(int range, int x, int y, Direction facing);
    void ClearFireRangeHighlight();
    void HighlightCommanded(const XCList<Item*>& own, const XCList<Item*>& other);
    void ClearHighlight();
    HighlightMode GetHighlightMode() const { return _highlightMode; }
    Item* HighlightItem() const { return _highlightItem; }
    Item* HighlightItem2() const { return _highlightItem2; }
    // The deepest organisation of the list that contains the formation; null when none.
    static const Item* DeepestContaining(const XCList<Item*>& list, const Item* formation);

protected:
    // The counter cell of a nation with the highlight result added.
    static int CounterCell(int nationCode, int highlight);
    // The highlight result with the option "highlight" applied.
    int SwappedHighlight(const UnitState& unit, int x, int y);
    int NationCodeOfSlot(int slot) const;
    int UnitNationCode(const UnitState& unit) const;
    bool HasFogForUnit(const UnitState& unit) const;
    // The objective marker of the hex, or a neutral one for an objective nobody holds.
    void DrawObjective(QPainter& p, int x, int y, int cellBase, int cellStep);
    // The bridge record of the hex, from the level's bridge picture.
    void DrawBridgeRecord(QPainter& p, int x, int y);

    Control& _engine;
    bool _showObjectives = true;
    QPen _outlinePen;
    bool _showUnits = true;
    bool _showBases = true;
    bool _showFlags = true;
    bool _showCarnage = true;
    bool _divisionColours = false;
    bool _leadersOnTop = false;
    bool _showAIOrders = false;
    bool _showSupplySources = true;

    XCList<Item*> _commandedOwn;
    XCList<Item*> _commandedOther;
    int _fireRange = 0;
    HighlightMode _highlightMode = NoHighlight;
    Direction _fireFacing = Direction::Up;
    HexPos _fireHex{-1, -1};
    Item* _highlightItem = nullptr;
    Item* _highlightItem2 = nullptr;

private:
    void DrawHex(QPainter& p, int x, int y);
    void DrawStack(QPainter& p, int x, int y);
    void DrawCounters(QPainter& p, int x, int y, QRect& rect, bool withLeader);
    void DrawCounterBackground(QPainter& p, const UnitState& unit, int x, int y, const QRect& rect);
    void DrawStrengthLabels(QPainter& p, const HexRange& range);
    void DrawCombatModifiers(QPainter& p, const HexRange& range);
    // The five copies of a label around the hex centre: four offset, then the centre.
    void DrawLabelText(QPainter& p, int x, int y, const QString& text, const QColor& offset, const QColor& centre);
    QRect CellRect(int cx, int cy) const;
    void Redraw3D();
    // A mode whose parameters are stored: no organisation, and the map redrawn.
    void SetParameterMode(HighlightMode mode);
    // Each hex of the block on the map, with the overlay font of the level.
    template <typename Label> void ForEachLabel(QPainter& p, const HexRange& range, Label label);
};
