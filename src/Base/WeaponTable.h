// The weapons of a battle, named by the letters "A" to "Z" and "a" to "z": three
// attributes and a fire value for each range from 1 to 100 hexes.
#pragma once

#include <array>

class WeaponTable {
public:
    static constexpr int LetterCount = 52;
    static constexpr int MaxRange = 100;

    struct Weapon {
        bool bayonet = true;                   // carries a bayonet
        bool fireIndirect = false;             // can fire indirect
        bool firesMounted = false;             // mounted cavalry may fire with it
        std::array<double, MaxRange> values{}; // the fire value at range 1 to 100

        bool operator==(const Weapon& other) const = default;
    };

    // Every weapon cleared.
    WeaponTable() = default;

    // 0 to 25 for "A" to "Z", 26 to 51 for "a" to "z", -1 for any other character.
    static int IndexOf(char letter);
    // The letter of an index 0 to 51.
    static char LetterOf(int index);

    // Every letter: bayonet, neither indirect nor mounted fire, all values 0.
    void Clear();

    // The weapon of a letter, null for any other character.
    const Weapon* Find(char letter) const;
    Weapon* Find(char letter);

    bool HasBayonet(char letter) const;
    bool CanFireIndirect(char letter) const;
    bool FiresMounted(char letter) const;
    // The fire value at a range of 1 to 100; 0 for any other range or character.
    double Value(char letter, int range) const;
    // While maximum is 0 it becomes the largest range with a non-zero value (0 when there
    // is none); medium is then maximum / 2 + 1. A non-zero maximum passed in is kept.
    void Ranges(char letter, int& medium, int& maximum) const;

    bool operator==(const WeaponTable& other) const = default;

private:
    std::array<Weapon, LetterCount> _weapons{};
};
