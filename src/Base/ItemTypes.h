// The small enumerations of the order of battle: the kinds of items, the arms of
// units, the nation codes and the number of nation slots.
#pragma once

// What an order-of-battle item is; formations are the levels 0 to 4.
enum ItemKind : int {
    KindArmy = 0,     // a formation of level 0, the highest
    KindWing = 1,     // a formation of level 1
    KindCorps = 2,    // a formation of level 2
    KindDivision = 3, // a formation of level 3
    KindBrigade = 4,  // a formation of level 4, the lowest
    KindLeader = 5,   // a leader (Leader)
    KindUnit = 6,     // a unit of infantry, cavalry or artillery (UnitItem)
    KindSupply = 7,   // supply wagons (SupplyType)
    KindShip = 8,     // a ship (Ship)
};

// Formations are the kinds up to this one.
inline constexpr int LastFormationKind = KindBrigade;

// The arm of a unit.
enum ArmType : int {
    ArmNone = -1,          // the item is not a unit
    ArmInfantry = 0,       // foot
    ArmArtillery = 1,      // foot artillery
    ArmCavalry = 2,        // horse
    ArmHorseArtillery = 3, // horse artillery
};

// The nation of an item. Codes 2 and 5 stand for several nations, told apart by the
// global _nationVariant.
enum Nation : int {
    NationFrench = 0,   // "French", always in nation slot 1 (side 0)
    NationBritish = 1,  // "British"
    NationPrussian = 2, // "Prussian" or "Portuguese"
    NationRussian = 3,  // "Russian"
    NationAustrian = 4, // "Austrian"
    NationSpanish = 5,  // "Spanish", "Swedish", "Royalist" or "Ottoman"
};

// Nation slots of an order of battle, one per nation code.
inline constexpr int NationSlotCount = 6;

// Bounds of the values of item lines; the order-of-battle reader refuses values beyond them.
inline constexpr int MaxItemStrength = 99999; // men or guns of a unit or ship, supply of wagons
inline constexpr int MaxItemQuality = 99;     // quality, rating and leadership
inline constexpr int MaxItemPicture = 9999;   // the number and the icon of an item
