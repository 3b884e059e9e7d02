// The areas of the map that the steps of one class of mover join: past its first step, no path
// of that class leads from one area into another. The path-finder builds a class's areas
// once, from a test of whether a step may ever be taken on the bare map, and asks them before
// a search that could only end without a path.
#pragma once

#include "HexPos.h"
#include "Map.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <vector>

class MinPathAreas {
public:
    // What tells one class of mover from another: any values the caller chooses.
    using Key = std::array<int, 9>;
    // Whether a step from a hex to its neighbour may be taken by the class. A step it
    // answers false for must never be taken; one it answers true for may still be refused.
    using MayStep = std::function<bool(HexPos from, HexPos to)>;
    // The step test of a class.
    using MayStepOf = std::function<MayStep(const Key& key)>;

    bool Knows(const Key& key) const { return _areas.contains(key); }
    // Labels the hexes of the map for the class. A hex no step may enter gets no label (it
    // can only be a start); the others get one label when a chain of steps mayStep allows
    // between such hexes, each taken in either direction, joins them. The areas are checked.
    void Build(const Key& key, const Map& map, const MayStep& mayStep);
    // False when no path of the class can lead from one hex to another of the map the class
    // was built for: the goal has no label, or no first step mayStep allows from the start
    // ends in the goal's area.
    bool MayJoin(const Key& key, HexPos from, HexPos goal, const Map& map, const MayStep& mayStep) const;
    // Forgets every class's areas (not the classes that failed).
    void Clear() { _areas.clear(); }
    // For a map on which only the steps into and out of the given hexes may have changed:
    // asks those steps again for every known class, and labels anew each class whose
    // answers changed. The areas are then those a build on this map gives.
    void Restep(std::span<const HexPos> hexes, const Map& map, const MayStepOf& mayStepOf);

    // Whether the owner has taken the class's areas as those of the present map since they
    // were built or last restepped.
    bool Checked(const Key& key) const { return Knows(key) && _areas.at(key).checked; }
    void MarkChecked(const Key& key) { _areas.at(key).checked = true; }

    // A search of the class ended without a path: from now on it is worth building its areas.
    void NoteFailure(const Key& key) { _failed.insert(key); }
    bool HasFailed(const Key& key) const { return _failed.contains(key); }
    void Forget()
    {
        _areas.clear();
        _failed.clear();
    }

private:
    struct Areas {
        int width = 0;
        // By the index of the hex left and the direction of the step: -1 not asked, else
        // whether mayStep allows it.
        std::vector<signed char> steps;
        std::vector<int> label; // by y * width + x; -1 none
        bool checked = false;
    };

    static void Label(Areas& areas, const Map& map, const MayStep& mayStep);

    std::map<Key, Areas> _areas;
    std::set<Key> _failed;
};
