// A mark on some memory that changes whenever a write may reach it: an observer that kept
// an earlier mark and finds it equal to the present one knows that nothing changed since,
// without looking at the memory itself. Unequal marks say only that something may have.
#pragma once

#include <cstdint>

class EditStamp {
public:
    // Marks of different objects never compare equal, nor those of one object before and
    // after it was assigned or moved; the default mark is no object's.
    struct Mark {
        std::uint64_t era = 0;
        std::uint64_t edits = 0;

        friend bool operator==(const Mark&, const Mark&) = default;
    };

    EditStamp() noexcept : _era(NextEra()) {}
    // A copy holds what its source holds, yet it is memory of its own, edited apart.
    EditStamp(const EditStamp&) noexcept : _era(NextEra()) {}
    EditStamp(EditStamp&& other) noexcept : _era(NextEra()) { other.Renew(); }
    EditStamp& operator=(const EditStamp&) noexcept
    {
        Renew();
        return *this;
    }
    EditStamp& operator=(EditStamp&& other) noexcept
    {
        Renew();
        other.Renew();
        return *this;
    }
    ~EditStamp() = default;

    // Called before any write to the memory, or before handing out a way to write it.
    void NoteEdit() noexcept { ++_edits; }
    Mark Now() const noexcept { return {_era, _edits}; }

    // The memory is the one kept when its mark is, or else when same() finds it so: then the
    // present mark is kept in place of the old one.
    template <typename Same> static bool Holds(Mark& kept, Mark now, Same same)
    {
        if (kept == now)
            return true;
        if (!same())
            return false;
        kept = now;
        return true;
    }

private:
    void Renew() noexcept
    {
        _era = NextEra();
        _edits = 0;
    }
    // Counts up from 1 across the whole process, from any thread.
    static std::uint64_t NextEra() noexcept;

    std::uint64_t _era;
    std::uint64_t _edits = 0;
};
