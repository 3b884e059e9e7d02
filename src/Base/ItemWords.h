// The words that name order-of-battle items to the player: the noun of a strength,
// the arm, the kind of a unit and the kind of an item.
#pragma once

class Item;

// "Supply"/"Supplies" for supply wagons, "Gun"/"Guns" for guns, else "Man"/"Men";
// the singular when count is 1.
const char* UnitNoun(const Item* item, int count);
// "Wagons", "Ship", "Infantry", "Artillery" (horse artillery too), "Cavalry" or "Unknown".
const char* ArmName(const Item* item);
// "Cossack", "Dragoon", "Heavy", "Lancer", "Horse Artillery", "Light", "Militia",
// "Guard" or the empty text.
const char* UnitKindName(const Item* item);
// "Army", "Wing", "Corps", "Division", "Brigade", "leader", "unit", "supply item",
// "ship" for the item kinds, "item" for any other value.
const char* KindName(int kind);
