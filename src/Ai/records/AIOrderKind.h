// The kinds of the computer opponent's orders, from the most stubborn defence to the
// most determined attack, and the two tests the steps make of them.
#pragma once

struct AIOrderKind {
    enum : int {
        DefendExtreme = 0,
        Defend = 1,
        NoOrder = 2,
        Attack = 3,
        AttackExtreme = 4,
    };
    static constexpr int First = DefendExtreme;
    static constexpr int Last = AttackExtreme;

    static constexpr bool IsAttack(int kind) { return kind == Attack || kind == AttackExtreme; }
    static constexpr bool IsDefend(int kind) { return kind == DefendExtreme || kind == Defend; }
    static constexpr bool IsValid(int kind) { return kind >= First && kind <= Last; }
};
