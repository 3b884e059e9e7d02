// The special modes of a battle and the questions the window layers ask of the running one.
#pragma once

enum class MultiPlayerMode {
    Single = 0,
    DirectPlayHost = 1,
    DirectPlayCaller = 2,
    PlayByEmail = 3,
    Record = 4,
    HotSeat = 5,
    Reserved = 6
};

constexpr bool IsNetworkMode(MultiPlayerMode mode)
{
    return mode == MultiPlayerMode::DirectPlayHost || mode == MultiPlayerMode::DirectPlayCaller;
}
constexpr bool IsLocalMode(MultiPlayerMode mode)
{
    return mode == MultiPlayerMode::Single || mode == MultiPlayerMode::Record;
}
constexpr bool IsPbemOrHotSeat(MultiPlayerMode mode)
{
    return mode == MultiPlayerMode::PlayByEmail || mode == MultiPlayerMode::HotSeat;
}
// This computer sends the full state after loading a document.
constexpr bool IsStateSource(MultiPlayerMode mode)
{
    return mode == MultiPlayerMode::DirectPlayHost || mode == MultiPlayerMode::PlayByEmail ||
           mode == MultiPlayerMode::Record || mode == MultiPlayerMode::HotSeat;
}
// The mode keeps a record or action log open.
constexpr bool KeepsLog(MultiPlayerMode mode) { return mode == MultiPlayerMode::Record || IsPbemOrHotSeat(mode); }
