// The third layer of the map view: the map window. It redraws any rectangle of the map into
// the back buffer in a fixed order of layers (terrain, then what the upper layers add, the
// current-hex highlight, the value overlays, the labels and the on-map text) and shows it;
// it keeps the current hex and its blinking outline, the terrain pictures of the season, the
// pens and fonts, and the display settings. The terrain of the flat views, of the tilted
// views, and the labels and snapshots each have a source file of their own.
#pragma once

#include "AtlasLayout.h"
#include "CellBlitter.h"
#include "Geometry.h"
#include "HexPos.h"
#include "XCString.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Map;

class MapDraw : public Geometry {
    Q_OBJECT

public:
    static constexpr int BlinkTimer = 0;
    static constexpr int BlinkMilliseconds = 500;

    // Loads the unit-symbol sheet and every terrain sheet of "Map/" under the game's home
    // folder, makes the fonts and starts the blink.
    explicit MapDraw(const Map& map, QWidget* parent = nullptr);
    ~MapDraw() override;

    // The layers the upper classes extend.
    virtual void DrawArea(QPainter& p, const QRect& mapRect);
    virtual void DrawLabels(QPainter& p);
    // 0 none, 1 Snow, 2 Frozen, 3 Autumn.
    virtual int GetSeason() const { return 0; }
    // A new map or battle: the view on hex (0, 0), the season's pictures and the map picture.
    virtual void Reset();
    virtual void SetCurrentHex(int x, int y);
    virtual void DropCaches() {}

    // Redraws a rectangle of map pixels into the back buffer and shows it; the answer is the
    // number of pixels redrawn (0 when none of it is in view).
    int RedrawRect(const QRect& mapRect);
    void RedrawAll() override;
    // The hex with the two rows above it.
    void RedrawHex(int x, int y);
    void RedrawHexBlock(int x, int y, int columns, int rows);
    // The part of the map picture in view.
    QRect MapViewRect() const;
    // While held, redraws draw nothing; released, the whole view is drawn once. For a run of
    // steps that shows nothing between them.
    void HoldDrawing(bool held);
    bool DrawingHeld() const { return _drawingHeld; }

    void OnTimer(int id) override;
    HexPos CurrentHex() const { return _currentHex; }
    void SetCurrentHexQuietly(int x, int y);
    bool HighlightVisible() const { return _highlightVisible; }

    // Columns and rows that fit in the window; at least 0, at most the map's size.
    QSize ViewSizeInHexes() const;
    // The scroll position that centres the hex.
    QPoint CentreOrigin(int x, int y) const;
    void UpdateScrollRanges();
    void SetZoomLevel(int level, int x, int y);

    // Display settings.
    void SetShowLabels(bool on, bool redraw);
    void ToggleOutlines();
    void ToggleContours();
    void ToggleSlopes();
    void ToggleBlink();
    void SetDrawnMap(bool on);
    void SetAltLabels(bool on);
    // Clamped into 0..2; firstRun skips the redraw.
    void SetContourColour(int value, bool firstRun);
    void SetContourWidth(int value, bool firstRun);
    void ToggleElevationValues();
    void ToggleCoordinateValues();
    void ToggleCombatModifiers();
    void ToggleUnitStrength();
    bool ShowLabels() const { return _showLabels; }
    bool ShowOutlines() const { return _showOutlines; }
    bool ShowContours() const { return _showContours; }
    bool ShowSlopes() const { return _showSlopes; }
    bool Blinking() const { return _blink; }
    bool DrawnMap() const { return _drawnMap; }
    bool ShowElevations() const { return _showElevations; }
    bool ShowCoordinates() const { return _showCoordinates; }
    bool ShowCombatModifiers() const { return _showCombatModifiers; }
    bool ShowUnitStrength() const { return _showUnitStrength; }
    HexPos CompassHex() const { return _compassHex; }

    // Terrain pictures. A missing file gives no picture and draws nothing.
    QImage LoadAtlas(const std::string& fileName) const;
    void LoadAllAtlases();
    void LoadAtlasInto(int kind, int scale);
    void ReloadSeasonAtlases();
    int LoadedSeason() const { return _loadedSeason; }
    const QImage& Atlas(AtlasKind kind, AtlasScale scale) const;
    // The cell (sx, sy, w, h), given at scale 100, centred on (cx, cy) at the view's scale.
    void BlitCell(QPainter& p, AtlasKind kind, int cx, int cy, int w, int h, int sx, int sy) const;
    // A length at scale 100 at the view's scale.
    int Scale(int n) const;
    // A hex's fixed choice among n pictures.
    static int TileVariant(int x, int y, int n);
    // Draws a range of hexes, with straight copies of the cells where the painter allows.
    void DrawHexRange(QPainter& p, const HexRange& range);
    void DrawHexRange2D(QPainter& p, const HexRange& range);
    void DrawHexRange3D(QPainter& p, const HexRange& range);
    void DrawHex3D(QPainter& p, int x, int y);
    void DrawOutlines(QPainter& p, const QRect& mapRect);
    void DrawContours(QPainter& p, const QRect& mapRect);
    void DrawHexMark(QPainter& p, int x, int y);
    void JumpMapGround(QPainter& p, int x, int y, int left, int top, int w, int h) const;
    void JumpMapFeature(QPainter& p, int x, int y, int left, int top, int w, int h, int orchardHeight) const;
    int SymbolCellSize() const;
    QPoint SymbolCellOrigin(int n) const;

    // The map picture drawn instead of tiles in the tilted views (option "drawn").
    void SetMapName(const XCString& mapName) { _mapName = mapName; }
    void LoadMapPicture();
    bool HasMapPicture() const { return !_mapPicture.isNull(); }
    void DrawMapPicture(QPainter& p, const QRect& mapRect);

    // Labels, value overlays, on-map text, snapshots.
    void SetOnMapText(const XCString& text, int x, int y, bool redrawAll);
    const XCString& OnMapText() const { return _onMapText; }
    HexPos OnMapTextHex() const { return _onMapTextHex; }
    // Renders the whole map at the view's level into a picture file whose kind follows the
    // file's extension (".bmp", ".png", ".jpg"); throws std::runtime_error with the message
    // the player sees when it cannot.
    void SaveSnapshot(const char* path);

    // The six label fonts (10, 12, then 14, 18, 24 and 30 bold).
    const QFont& LabelFont(int i) const { return _fonts[static_cast<std::size_t>(i)]; }
    // The compass words of one orientation (0..4), Up to Up-Left.
    static const char* CompassWord(int orientation, int directionIndex);
    // How many columns either side an on-map text of n characters reaches at the level.
    static int OnMapTextHalfWidth(int n, int level);
    // The colour an on-map text is drawn in, by its last character.
    static QColor OnMapTextColour(const XCString& text);

protected:
    void DrawExposedX(int dx) override;
    void DrawExposedY(int dy) override;
    void resizeEvent(QResizeEvent* event) override;

    void DrawHighlight(QPainter& p);
    void PushHighlightClip(QPainter& p, int x, int y);
    void PushClip(QPainter& p, const QRegion& region);
    void PopClip(QPainter& p);
    void FillOffMap(QPainter& p, const QRect& mapRect);

    void DrawGround2D(QPainter& p, int x, int y);
    void DrawShore2D(QPainter& p, int x, int y);
    void DrawFeature2D(QPainter& p, int x, int y, int pass);
    void DrawSlopes2D(QPainter& p, int x, int y);
    void DrawHexsides2D(QPainter& p, int x, int y);
    void DrawRoads2D(QPainter& p, int x, int y);
    void DrawShore3D(QPainter& p, int x, int y);
    void DrawRoadRamps3D(QPainter& p, int x, int y, AtlasKind kind, int bits);
    // The pieces whose land and water sides match the hex's neighbours, up to a stop.
    void DrawShorePieces(QPainter& p, int x, int y, AtlasKind kind, std::span<const ShorePiece> pieces);
    // The road-gap cell of a Forest, Orchard or Village hex with roads; -1 for any other hex.
    int RoadGapCell(int x, int y) const;
    void DrawHexsides3D(QPainter& p, int x, int y, int layer, int row);
    void DrawStreams3D(QPainter& p, int x, int y, bool creeks);
    void DrawBridges3D(QPainter& p, int x, int y);
    void DrawFeature3D(QPainter& p, int x, int y);

    void DrawLabel(QPainter& p, const struct MapLabel& label);
    void DrawCompass(QPainter& p);
    void DrawValueOverlay(QPainter& p, const QRect& mapRect);
    void DrawOnMapTextNow(QPainter& p);

    // Road bits of a hex's layers; the union of Path, Road and Pike.
    int Layer(int x, int y, int layer) const;
    int AllRoads(int x, int y) const;
    // The neighbour across d is on the map and is not water.
    bool IsLand(int x, int y, int directionBit) const;
    // The elevation row of a hex in the ground sheets, within the sheet's rows.
    int GroundRow(int x, int y, bool doubledSheet) const;

    const Map& _mapRef;
    HexPos _currentHex{0, 0};
    HexPos _compassHex{1, 1};
    bool _showLabels = false;
    bool _showOutlines = false;
    bool _showContours = false;
    bool _showSlopes = true;
    bool _highlightVisible = true;
    bool _blink = true;
    bool _drawnMap = false;
    bool _showElevations = false;
    bool _showCoordinates = false;
    bool _showCombatModifiers = false;
    bool _showUnitStrength = false;
    bool _drawingEnabled = true;
    bool _drawingHeld = false;
    bool _snapshotMode = false;
    bool _altLabels = false;
    int _loadedSeason = 0;
    int _contourColour = 0;
    int _contourWidth = 1;
    XCString _onMapText;
    HexPos _onMapTextHex;
    XCString _mapName;
    std::string _seasonFolder;
    QImage _mapPicture;
    QImage _symbolAtlas;
    std::array<std::array<QImage, AtlasScaleCount>, AtlasKindCount> _atlases;
    // The opaque runs of the sheets that may be copied straight; null for the others.
    std::array<std::array<std::shared_ptr<const OpaqueRuns>, AtlasScaleCount>, AtlasKindCount> _atlasRuns;
    // While a range of hexes is drawn, its straight copier; null otherwise.
    const CellBlitter* _blitter = nullptr;
    std::array<QFont, 6> _fonts;
    std::vector<QRegion> _clipStack;
};

// The options "altoutline" and "highlight": the alternative outline and highlight pens.
extern unsigned char _altOutline;
extern unsigned char _altHighlight;
