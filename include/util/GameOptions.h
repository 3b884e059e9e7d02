// The user's settings: 38 typed options, each kept as one integer per key in the
// application profile's section "Options", and the registry that loads, saves and resets them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

// Toolbar size (option "toolbartype"). The window builds the toolbar for 0, 3, 4 or 5.
enum ToolBarTypeValue : int {
    ToolBarNone = 0,        // no toolbar
    ToolBarMediumAlias = 1, // shown as the medium toolbar
    ToolBarLargeAlias = 2,  // shown as the large toolbar
    ToolBarSmall = 3,       // small buttons
    ToolBarMedium = 4,      // medium buttons
    ToolBarLarge = 5,       // large buttons
};

// Button set of the toolbar (option "toolbarcategory").
enum ToolBarCategoryValue : int {
    ToolBarStaticAll = -1, // the static toolbar with every command
    ToolBarAll = 0,        // drawn toolbar: the common row and every category
    ToolBarUnit = 1,       // drawn toolbar: unit commands
    ToolBarCombat = 2,     // drawn toolbar: fire and melee commands
    ToolBarUnused = 3,     // no toolbar has this category
    ToolBarReport = 4,     // drawn toolbar: reports
    ToolBarMap = 5,        // drawn toolbar: map commands
    ToolBarHighlight = 6,  // drawn toolbar: highlight commands
};

// Size of the map cursor (option "cursorsize").
enum CursorSizeValue : int {
    CursorSmall = 0,    // small cursor
    CursorStandard = 1, // standard cursor
    CursorLarge = 2,    // large cursor
};

// The five map views; 0 to 2 are flat, 3 and 4 tilted (option "initial").
enum ZoomLevel : int {
    ZoomExtremeOut2D = 0, // "2D Extreme Zoom-Out"
    ZoomOut2D = 1,        // "2D Zoom-Out"
    ZoomNormal2D = 2,     // "2D Normal"
    ZoomOut3D = 3,        // "3D Zoom-Out"
    ZoomNormal3D = 4,     // "3D Normal"
};

// Where the hex information panel stands beside the map (option "info").
enum HexInfoPosition : int {
    HexInfoLeft = 0,   // a strip at the left of the map
    HexInfoRight = 1,  // a strip at the right of the map
    HexInfoTop = 2,    // a band above the map
    HexInfoBottom = 3, // a band below the map
};

// Unit symbols of the flat map views (option "units").
enum Units2DValue : int {
    Units2DNato = 0,  // "Nato" symbols
    Units2DAlt = 1,   // "Alt." symbols
    Units2DBlock = 2, // "Block" symbols
};

namespace GameOptions {

using ::CursorSizeValue;
using ::HexInfoPosition;
using ::ToolBarCategoryValue;
using ::ToolBarTypeValue;
using ::Units2DValue;
using ::ZoomLevel;

inline constexpr int OptionCount = 38;
inline constexpr const char* ProfileSection = "Options";

// The values an option accepts from the profile, both ends included.
struct ValueRange {
    int lowest;
    int highest;

    constexpr bool Holds(int value) const { return lowest <= value && value <= highest; }
};

template <typename T>
inline constexpr ValueRange DefaultRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
template <> inline constexpr ValueRange DefaultRange<bool>{0, 1};
template <> inline constexpr ValueRange DefaultRange<ToolBarTypeValue>{ToolBarNone, ToolBarLarge};
template <> inline constexpr ValueRange DefaultRange<ToolBarCategoryValue>{ToolBarStaticAll, ToolBarHighlight};
template <> inline constexpr ValueRange DefaultRange<CursorSizeValue>{CursorSmall, CursorLarge};
template <> inline constexpr ValueRange DefaultRange<ZoomLevel>{ZoomExtremeOut2D, ZoomNormal3D};
template <> inline constexpr ValueRange DefaultRange<HexInfoPosition>{HexInfoLeft, HexInfoBottom};
template <> inline constexpr ValueRange DefaultRange<Units2DValue>{Units2DNato, Units2DBlock};

// The function named in the log line of a failed change callback, one text per value type.
template <typename T> inline constexpr const char* RegisterFunctionText = nullptr;
template <> inline constexpr const char* RegisterFunctionText<bool> = "GameOptions::TypedOption<bool,1>::Register";
template <> inline constexpr const char* RegisterFunctionText<int> = "GameOptions::TypedOption<int,1>::Register";
template <>
inline constexpr const char* RegisterFunctionText<ToolBarTypeValue> =
    "GameOptions::TypedOption<enum ToolBarTypeValue,1>::Register";
template <>
inline constexpr const char* RegisterFunctionText<ToolBarCategoryValue> =
    "GameOptions::TypedOption<enum ToolBarCategoryValue,1>::Register";
template <>
inline constexpr const char* RegisterFunctionText<CursorSizeValue> =
    "GameOptions::TypedOption<enum CursorSizeValue,1>::Register";
template <>
inline constexpr const char* RegisterFunctionText<ZoomLevel> = "GameOptions::TypedOption<enum ZoomLevel,1>::Register";
template <>
inline constexpr const char* RegisterFunctionText<HexInfoPosition> =
    "GameOptions::TypedOption<enum HexInfoPosition,1>::Register";
template <>
inline constexpr const char* RegisterFunctionText<Units2DValue> =
    "GameOptions::TypedOption<enum Units2DValue,1>::Register";

// Logs a change callback that threw (engine log, with the message box).
void ReportCallbackError(const char* function, const char* key);

// One option as the registry sees it: a key and an integer value.
class SerializedOptionBase {
public:
    SerializedOptionBase(const SerializedOptionBase&) = delete;
    SerializedOptionBase& operator=(const SerializedOptionBase&) = delete;
    virtual ~SerializedOptionBase() = default;

    // Runs the change callback with the previous and the current value.
    virtual void Register() = 0;
    // Sets the option back to its default, through the typed Set.
    virtual void ResetToDefault() = 0;
    // Puts the option back as the program starts with it: the default as value and
    // previous value, unfired, no change callback and no guard. Runs no callback; for tests.
    virtual void RestoreStartState() = 0;

    const char* Key() const { return _key; }
    int DefaultValue() const { return _default; }
    // The value as the profile keeps it. Read without the lock: the registry loads and
    // saves on the user-interface thread at window creation and destruction.
    int StoredValue() const { return _value; }
    // Takes a value read from the profile without the lock and without touching the
    // previous value; a value outside the option's range gives the default (false).
    bool TakeStoredValue(int stored);

protected:
    SerializedOptionBase(const char* key, int defaultValue, ValueRange range);
    void RestoreStartValues();

    const char* const _key;
    int _value;
    int _previous;
    const int _default;
    bool _fired = false;
    mutable std::recursive_mutex _lock;
    const ValueRange _range;
};

// An option of value type T (bool, int or one of the enumerations above); Tag is always 1.
template <typename T, int Tag> class TypedOption : public SerializedOptionBase {
public:
    using ChangeCallback = std::function<void(T previous, T value, bool first)>;
    using Guard = std::function<bool()>;

    TypedOption(const char* key, T defaultValue, ValueRange range = DefaultRange<T>)
        : SerializedOptionBase(key, ToStored(defaultValue), range)
    {
    }

    // Without a callback nothing happens and the option stays unfired. A callback that
    // throws is logged; the option keeps its value and counts as fired either way.
    void Register() override
    {
        if (!_callback) {
            return;
        }
        try {
            _callback(FromStored(_previous), FromStored(_value), !_fired);
        } catch (...) {
            ReportCallbackError(RegisterFunctionText<T>, _key);
        }
        _fired = true;
    }

    void ResetToDefault() override { Set(FromStored(_default)); }

    void RestoreStartState() override
    {
        std::lock_guard hold(_lock);
        _callback = nullptr;
        _guard = nullptr;
        RestoreStartValues();
    }

    T Get() const
    {
        std::lock_guard hold(_lock);
        return FromStored(_value);
    }

    // Stores value and runs the callback (with the lock held, so the callback may use
    // this option again) unless a guard refuses; answers whether the value was stored.
    bool Set(T value)
    {
        std::lock_guard hold(_lock);
        if (_guard && !_guard()) {
            return false;
        }
        _previous = _value;
        _value = ToStored(value);
        Register();
        return true;
    }

    void SetChangeCallback(ChangeCallback callback)
    {
        std::lock_guard hold(_lock);
        _callback = std::move(callback);
    }

    void SetGuard(Guard guard)
    {
        std::lock_guard hold(_lock);
        _guard = std::move(guard);
    }

private:
    static int ToStored(T value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? 1 : 0;
        } else {
            return static_cast<int>(value);
        }
    }

    static T FromStored(int stored)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return stored != 0;
        } else {
            return static_cast<T>(stored);
        }
    }

    ChangeCallback _callback;
    Guard _guard;
};

using BoolOption = TypedOption<bool, 1>;
using IntOption = TypedOption<int, 1>;
using ToolBarTypeOption = TypedOption<ToolBarTypeValue, 1>;
using ToolBarCategoryOption = TypedOption<ToolBarCategoryValue, 1>;
using CursorSizeOption = TypedOption<CursorSizeValue, 1>;
using ZoomLevelOption = TypedOption<ZoomLevel, 1>;
using HexInfoPositionOption = TypedOption<HexInfoPosition, 1>;
using Units2DOption = TypedOption<Units2DValue, 1>;

// The registry: collects options and loads, saves and resets them in slot order.
class GameOptionsBase {
public:
    GameOptionsBase(const GameOptionsBase&) = delete;
    GameOptionsBase& operator=(const GameOptionsBase&) = delete;
    virtual ~GameOptionsBase();

    virtual void AddOption(SerializedOptionBase* option) = 0;
    // Each option from the profile (its default when the key is absent or the stored
    // value is out of its range), then its callback.
    virtual void LoadAll() = 0;
    virtual void SaveAll() = 0;
    virtual void ResetAll() = 0;

    // The registry of the process, null until one is made.
    static GameOptionsBase* Instance();

protected:
    GameOptionsBase() = default;
    // Makes registry the one of the process; throws std::runtime_error when one exists.
    static void Claim(GameOptionsBase* registry);

    static void LoadFromProfile(SerializedOptionBase& option);
    static void SaveToProfile(const SerializedOptionBase& option);
};

template <int Capacity> class GameOptionsImpl : public GameOptionsBase {
public:
    GameOptionsImpl() { Claim(this); }

    // A full registry refuses the option with std::length_error.
    void AddOption(SerializedOptionBase* option) override
    {
        if (_count >= Capacity) {
            throw std::length_error("GameOptions holds at most " + std::to_string(Capacity) + " options");
        }
        _options[_count] = option;
        ++_count;
    }

    void LoadAll() override
    {
        for (SerializedOptionBase* option : Registered()) {
            LoadFromProfile(*option);
        }
    }

    void SaveAll() override
    {
        for (const SerializedOptionBase* option : Registered()) {
            SaveToProfile(*option);
        }
    }

    void ResetAll() override
    {
        for (SerializedOptionBase* option : Registered()) {
            option->ResetToDefault();
        }
    }

    int Count() const { return _count; }
    std::span<SerializedOptionBase* const> Registered() const
    {
        return {_options.data(), static_cast<std::size_t>(_count)};
    }

private:
    int _count = 0;
    std::array<SerializedOptionBase*, Capacity> _options{};
};

// The 38 options of the program.
extern BoolOption Intro;
extern BoolOption Prompt;
extern BoolOption Beep;
extern BoolOption Blink;
extern BoolOption Smooth;
extern ToolBarTypeOption ToolBarType;
extern ToolBarCategoryOption ToolBarCategory;
extern CursorSizeOption CursorSize;
extern BoolOption Outlines;
extern BoolOption Slopes;
extern BoolOption Contours;
extern BoolOption Sound;
extern BoolOption Music;
extern BoolOption Back;
extern BoolOption Save;
extern BoolOption Last;
extern ZoomLevelOption Initial;
extern BoolOption Auto;
extern BoolOption Encrypt;
extern HexInfoPositionOption Info;
extern BoolOption Ask;
extern BoolOption Bases;
extern BoolOption Flags;
extern BoolOption Leaders;
extern BoolOption Carnage;
extern IntOption ContoursColor;
extern IntOption ContoursWidth;
extern Units2DOption Units;
extern BoolOption AltOutline;
extern BoolOption Highlight;
extern BoolOption Labels;
extern BoolOption AltLabels;
extern BoolOption NoSave;
extern BoolOption OnMap;
extern BoolOption Drawn;
extern BoolOption Colors;
extern BoolOption Wheel;
extern IntOption Rules;

// The 38 options in registration order: as declared above, but "colors" and "wheel"
// come before "drawn".
const std::array<SerializedOptionBase*, OptionCount>& RegistrationOrder();

// Adds the 38 options to registry in registration order. Install the change
// callbacks first; then LoadAll runs each of them once with first = true.
void AddAllOptions(GameOptionsBase& registry);

// The program's registry, made on first use and kept for the whole run.
GameOptionsImpl<OptionCount>& Registry();

} // namespace GameOptions
