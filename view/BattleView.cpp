// The terrain view of a loaded battle: its season and its map picture.
#include "BattleView.h"

#include "Forces.h"

BattleView::BattleView(const Forces& battle, QWidget* parent) : JumpMap(battle, parent), _battle(battle) {}

BattleView::~BattleView() = default;

int BattleView::GetSeason() const { return _battle._season; }

void BattleView::Reset()
{
    SetMapName(_battle._mapFile);
    JumpMap::Reset();
}
