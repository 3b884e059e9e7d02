// The main window's accelerator table.
#include "ProgramAccel.h"

#include "CommandRegistry.h"
#include "KeypadAccelerators.h"

#include <QAction>

namespace {

// Holds the main window's key tables and connects them to the registered commands in two ways.
// LoadAccelerators adds each row's key to the action with that id, while KeypadCommand looks up a
// keypad key directly, after turning cursor keys into digits. Both ways read the same two tables,
// the main one first and the alternates second. Loading has to follow the registration of
// commands, because a row whose command is not there yet is skipped and not tried again.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Pad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// The Pad flag keeps the keypad apart from the main keys: 1 on the keypad is 1601, 1 in the top
// row is 725. An id may stand in several rows, as 304 does for keypad 4, Delete and Ctrl+F.
constexpr Accelerator Table[] = {
    {None, Qt::Key_Comma, 717},     {None, Qt::Key_Period, 716},
    {None, Qt::Key_Minus, 1502},    {None, Qt::Key_Equal, 1501},
    {None, Qt::Key_Semicolon, 723}, {None, Qt::Key_Slash, 718},
    {None, Qt::Key_QuoteLeft, 712}, {None, Qt::Key_BracketLeft, 713},
    {None, Qt::Key_Backslash, 711}, {None, Qt::Key_BracketRight, 714},
    {None, Qt::Key_Backspace, 704}, {None, Qt::Key_Tab, 719},
    {Pad, Qt::Key_0, 306},          {Pad, Qt::Key_1, 1601},
    {Pad, Qt::Key_2, 1602},         {Pad, Qt::Key_3, 1603},
    {Pad, Qt::Key_4, 304},          {Pad, Qt::Key_5, 305},
    {Pad, Qt::Key_6, 303},          {Pad, Qt::Key_7, 1604},
    {Pad, Qt::Key_8, 1605},         {Pad, Qt::Key_9, 1606},
    {None, Qt::Key_F1, 1401},       {None, Qt::Key_F2, 1402},
    {None, Qt::Key_F3, 1403},       {None, Qt::Key_F4, 1404},
    {None, Qt::Key_F5, 1612},       {None, Qt::Key_F6, 1611},
    {None, Qt::Key_F7, 1610},       {None, Qt::Key_F8, 1609},
    {None, Qt::Key_F9, 1613},       {None, Qt::Key_Delete, 304},
    {None, Qt::Key_A, 812},         {None, Qt::Key_B, 702},
    {None, Qt::Key_C, 710},         {None, Qt::Key_D, 805},
    {None, Qt::Key_E, 801},         {None, Qt::Key_F, 802},
    {None, Qt::Key_G, 813},         {None, Qt::Key_H, 708},
    {None, Qt::Key_I, 809},         {None, Qt::Key_J, 722},
    {None, Qt::Key_K, 817},         {None, Qt::Key_L, 705},
    {None, Qt::Key_M, 803},         {None, Qt::Key_N, 1503},
    {None, Qt::Key_O, 706},         {None, Qt::Key_P, 1504},
    {None, Qt::Key_Q, 811},         {None, Qt::Key_R, 1505},
    {None, Qt::Key_S, 806},         {None, Qt::Key_T, 703},
    {None, Qt::Key_U, 701},         {None, Qt::Key_V, 709},
    {None, Qt::Key_W, 814},         {None, Qt::Key_X, 808},
    {None, Qt::Key_Y, 707},         {None, Qt::Key_Z, 724},
    {Ctrl, Qt::Key_A, 314},         {Ctrl, Qt::Key_B, 311},
    {Ctrl, Qt::Key_C, 306},         {Ctrl, Qt::Key_D, 309},
    {Ctrl, Qt::Key_E, 310},         {Ctrl, Qt::Key_F, 304},
    {Ctrl, Qt::Key_G, 305},         {Ctrl, Qt::Key_H, 303},
    {Ctrl, Qt::Key_I, 401},         {Ctrl, Qt::Key_J, 403},
    {Ctrl, Qt::Key_L, 402},         {Ctrl, Qt::Key_M, 308},
    {Ctrl, Qt::Key_N, 201},         {Ctrl, Qt::Key_O, 405},
    {Ctrl, Qt::Key_P, 404},         {Ctrl, Qt::Key_R, 312},
    {Ctrl, Qt::Key_S, 307},         {Ctrl, Qt::Key_T, 1607},
    {Ctrl, Qt::Key_U, 315},         {Ctrl, Qt::Key_V, 1608},
    {Ctrl, Qt::Key_X, 313},         {Ctrl, Qt::Key_Y, 301},
    {Ctrl, Qt::Key_Z, 302},         {Alt, Qt::Key_D, 504},
    {Alt, Qt::Key_C, 604},          {Alt, Qt::Key_F, 909},
    {Alt, Qt::Key_G, 601},          {Alt, Qt::Key_J, 503},
    {Alt, Qt::Key_L, 607},          {Alt, Qt::Key_M, 608},
    {Alt, Qt::Key_N, 502},          {Alt, Qt::Key_O, 602},
    {Alt, Qt::Key_P, 603},          {Alt, Qt::Key_Q, 720},
    {Alt, Qt::Key_R, 605},          {Alt, Qt::Key_W, 609},
    {Alt, Qt::Key_Y, 606},          {Alt, Qt::Key_Z, 501},
    {Shift, Qt::Key_F, 730},        {Alt, Qt::Key_Backslash, 721},
    {Pad, Qt::Key_Slash, 804},      {Pad, Qt::Key_Minus, 807},
    {Pad, Qt::Key_Plus, 815},       {Pad, Qt::Key_Asterisk, 810},
    {None, Qt::Key_PageDown, 303},  {None, Qt::Key_Home, 1607},
    {None, Qt::Key_End, 1608},      {None, Qt::Key_0, 715},
    {None, Qt::Key_1, 725},         {None, Qt::Key_2, 726},
    {None, Qt::Key_3, 727},         {None, Qt::Key_4, 728},
    {None, Qt::Key_5, 729},         {None, Qt::Key_Space, 1614},
    {CtrlAlt, Qt::Key_0, 1408},     {CtrlAlt, Qt::Key_1, 1409},
    {CtrlAlt, Qt::Key_2, 1410},     {CtrlAlt, Qt::Key_3, 1411},
    {CtrlAlt, Qt::Key_4, 1412},     {CtrlAlt, Qt::Key_5, 1413},
    {CtrlAlt, Qt::Key_6, 1414},     {CtrlAlt, Qt::Key_7, 1415},
    {CtrlAlt, Qt::Key_8, 1416},     {CtrlAlt, Qt::Key_9, 1417},
    {CtrlAlt, Qt::Key_F4, 1508},    {CtrlAlt, Qt::Key_F8, 1507},
    {CtrlAlt, Qt::Key_F12, 1506},
};

// Ctrl+Alt+F-keys switch the console and Ctrl+Alt+digits are taken by some
// desktops: Ctrl+Shift+F-keys and Ctrl+Alt+keypad digits serve beside them.
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
// The keypad flag is needed here because KeypadRow passes over rows without it, such as the
// Ctrl+Alt digits of the main table.
constexpr Qt::KeyboardModifiers CtrlAltPad = Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier;
constexpr Accelerator Alternates[] = {
    {CtrlAltPad, Qt::Key_0, 1408},  {CtrlAltPad, Qt::Key_1, 1409}, {CtrlAltPad, Qt::Key_2, 1410},
    {CtrlAltPad, Qt::Key_3, 1411},  {CtrlAltPad, Qt::Key_4, 1412}, {CtrlAltPad, Qt::Key_5, 1413},
    {CtrlAltPad, Qt::Key_6, 1414},  {CtrlAltPad, Qt::Key_7, 1415}, {CtrlAltPad, Qt::Key_8, 1416},
    {CtrlAltPad, Qt::Key_9, 1417},  {CtrlShift, Qt::Key_F4, 1508}, {CtrlShift, Qt::Key_F8, 1507},
    {CtrlShift, Qt::Key_F12, 1506},
};

// The cursor keys the keypad sends with NumLock off, each with the digit printed
// beside it.
struct CursorDigit {
    Qt::Key cursor;
    Qt::Key digit;
};
// Key_Clear is what the middle key sends, as 5 has no cursor movement printed on it.
constexpr CursorDigit NumLockOff[] = {
    {Qt::Key_Insert, Qt::Key_0}, {Qt::Key_End, Qt::Key_1},    {Qt::Key_Down, Qt::Key_2},  {Qt::Key_PageDown, Qt::Key_3},
    {Qt::Key_Left, Qt::Key_4},   {Qt::Key_Clear, Qt::Key_5},  {Qt::Key_Right, Qt::Key_6}, {Qt::Key_Home, Qt::Key_7},
    {Qt::Key_Up, Qt::Key_8},     {Qt::Key_PageUp, Qt::Key_9},
};

// Keys outside the list come back unchanged, so the keypad's plus, minus, slash and asterisk still
// find their own rows.
Qt::Key KeypadDigit(Qt::Key key)
{
    for (const CursorDigit& pair : NumLockOff) {
        if (pair.cursor == key) {
            return pair.digit;
        }
    }
    return key;
}

// The other modifiers must match exactly. Keypad 4 alone finds 304, but with Shift still among the
// held keys no row fits and the answer is 0. No row uses 0 as its id, so it can stand for none.
unsigned KeypadRow(std::span<const Accelerator> table, Qt::Key key, Qt::KeyboardModifiers held)
{
    for (const Accelerator& row : table) {
        if ((row.modifiers & Pad) && row.key == key && (row.modifiers & ~Pad) == held) {
            return row.id;
        }
    }
    return 0;
}

// Adds to the keys a command has and never replaces them. The list is read afresh for each row, so
// a command with several rows collects them one after another.
void AddKeys(CommandRegistry& commands, std::span<const Accelerator> table)
{
    for (const Accelerator& row : table) {
        QAction* action = commands.Action(row.id);
        // The registry has no command under this id, so the row has nothing to attach to.
        if (!action) {
            continue;
        }
        QList<QKeySequence> keys = action->shortcuts();
        const QKeySequence key(row.Combination());
        // A key the layer has already set, such as Ctrl+N for 201, is not entered a second time.
        if (!keys.contains(key)) {
            keys.append(key);
            commands.SetKeys(row.id, keys);
        }
    }
}

} // namespace

// Both spans view constant tables that last for the whole run, so callers may keep them.
std::span<const Accelerator> ProgramAccel() { return Table; }
std::span<const Accelerator> AlternateAccel() { return Alternates; }

// With NumLock off, keypad Left becomes 4 and gives 304, the same as the digit. Ctrl+Alt with
// keypad 3 has no keypad row in the main table and is found among the alternates as 1411.
unsigned KeypadCommand(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Without this test the separate cursor keys would be taken for keypad digits, as they send
    // the same key codes.
    if (!(modifiers & Pad)) {
        return 0;
    }
    // The keypad flag is known to be set by now, and no table uses the group switch flag; left in,
    // either would spoil the exact comparison in KeypadRow.
    const Qt::KeyboardModifiers held = modifiers & ~(Pad | Qt::GroupSwitchModifier);
    const Qt::Key digit = KeypadDigit(key);
    const unsigned id = KeypadRow(Table, digit, held);
    // The main table wins; the alternates are searched only when it has no match.
    return id != 0 ? id : KeypadRow(Alternates, digit, held);
}

void LoadAccelerators(QWidget& window, CommandRegistry& commands)
{
    // The main table goes first, so its keys come before the alternates in a command's list of
    // shortcuts.
    AddKeys(commands, Table);
    AddKeys(commands, Alternates);
    new KeypadAccelerators(window, commands);
}
