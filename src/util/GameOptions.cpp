// The 38 option objects, the registry's profile access and its singleton pointer.
#include "GameOptions.h"

#include "Logging.h"
#include "ProfileStore.h"

namespace GameOptions {

namespace {

GameOptionsBase*& SingletonPointer()
{
    // A local static with a constant start value is ready even if a global object in another
    // source file asks for it during start-up. The reference returned lets Claim and the
    // destructor change the pointer itself.
    static GameOptionsBase* registry = nullptr;
    return registry;
}

// Both contour settings pick one of three entries of the Settings menu.
constexpr ValueRange ContourChoices{0, 2};

} // namespace

// The first argument is the key under which the value is kept in the profile, so renaming one cuts
// the option off from the value already stored. The second is the default, used when nothing is
// stored or the stored value is out of range.
BoolOption Intro("intro", true);
BoolOption Prompt("prompt", true);
BoolOption Beep("beep", true);
BoolOption Blink("blink", true);
BoolOption Smooth("smooth", false);
ToolBarTypeOption ToolBarType("toolbartype", ToolBarMedium);
ToolBarCategoryOption ToolBarCategory("toolbarcategory", ToolBarAll);
CursorSizeOption CursorSize("cursorsize", CursorStandard);
BoolOption Outlines("outlines", true);
BoolOption Slopes("slopes", true);
BoolOption Contours("contours", false);
BoolOption Sound("sound", true);
BoolOption Music("music", false);
BoolOption Back("back", true);
BoolOption Save("save", true);
BoolOption Last("last", false);
ZoomLevelOption Initial("initial", ZoomOut2D);
BoolOption Auto("auto", true);
BoolOption Encrypt("encrypt", false);
HexInfoPositionOption Info("info", HexInfoLeft);
BoolOption Ask("ask", false);
BoolOption Bases("bases", true);
BoolOption Flags("flags", true);
BoolOption Leaders("leaders", true);
BoolOption Carnage("carnage", true);
// A stored 3 lies outside the range 0 to 2 and is replaced by the default, which is 0 for the
// colour and 1 for the width.
IntOption ContoursColor("contourscolor", 0, ContourChoices);
IntOption ContoursWidth("contourswidth", 1, ContourChoices);
Units2DOption Units("units", Units2DNato);
BoolOption AltOutline("altoutline", false);
BoolOption Highlight("highlight", false);
BoolOption Labels("labels", true);
BoolOption AltLabels("alt_labels", false);
BoolOption NoSave("nosave", false);
BoolOption OnMap("onmap", true);
BoolOption Drawn("drawn", false);
BoolOption Colors("colors", false);
BoolOption Wheel("wheel", true);
IntOption Rules("rules", 0x0571798A);

const std::array<SerializedOptionBase*, OptionCount>& RegistrationOrder()
{
    // "colors" and "wheel" are registered before "drawn".
    static const std::array<SerializedOptionBase*, OptionCount> order = {
        &Intro,      &Prompt,    &Beep,    &Blink,     &Smooth,        &ToolBarType,   &ToolBarCategory,
        &CursorSize, &Outlines,  &Slopes,  &Contours,  &Sound,         &Music,         &Back,
        &Save,       &Last,      &Initial, &Auto,      &Encrypt,       &Info,          &Ask,
        &Bases,      &Flags,     &Leaders, &Carnage,   &ContoursColor, &ContoursWidth, &Units,
        &AltOutline, &Highlight, &Labels,  &AltLabels, &NoSave,        &OnMap,         &Colors,
        &Wheel,      &Drawn,     &Rules,
    };
    return order;
}

void AddAllOptions(GameOptionsBase& registry)
{
    for (SerializedOptionBase* option : RegistrationOrder()) {
        registry.AddOption(option);
    }
}

GameOptionsImpl<OptionCount>& Registry()
{
    static GameOptionsImpl<OptionCount> registry;
    return registry;
}

void ReportCallbackError(const char* function, const char* key)
{
    // The logged line number is always the one in this helper, so the function name passed in is
    // what tells the callers apart.
    logit(LogEngine, true, SeverityError, 0, "GameOptions", __LINE__, function, "Error in callback for option %s", key);
}

SerializedOptionBase::SerializedOptionBase(const char* key, int defaultValue, ValueRange range)
    : _key(key), _value(defaultValue), _previous(defaultValue), _default(defaultValue), _range(range)
{
}

void SerializedOptionBase::RestoreStartValues()
{
    // Changes only the fields of the object: no callback runs and the profile keeps its stored
    // value.
    _value = _default;
    _previous = _default;
    _fired = false;
}

bool SerializedOptionBase::TakeStoredValue(int stored)
{
    const bool accepted = _range.Holds(stored);
    // A value out of range is replaced, not clamped: with the range 0 to 2 and the default 1, a
    // stored 7 gives 1, not 2. The previous value is left alone.
    _value = accepted ? stored : _default;
    return accepted;
}

GameOptionsBase::~GameOptionsBase()
{
    // Only the registry that holds the pointer clears it; one that Claim refused must not release
    // the other's place when it is destroyed.
    if (SingletonPointer() == this) {
        SingletonPointer() = nullptr;
    }
}

GameOptionsBase* GameOptionsBase::Instance() { return SingletonPointer(); }

void GameOptionsBase::Claim(GameOptionsBase* registry)
{
    // A second claim throws even from the same registry; the place becomes free again only when
    // its holder is destroyed.
    if (SingletonPointer() != nullptr) {
        throw std::runtime_error("GameOptions is a singleton class");
    }
    SingletonPointer() = registry;
}

void GameOptionsBase::LoadFromProfile(SerializedOptionBase& option)
{
    // The default goes in as the fallback, so a missing entry normally passes the range test and
    // is not logged.
    const int stored = ProfileStore::Application().ReadInt(ProfileSection, option.Key(), option.DefaultValue());
    if (!option.TakeStoredValue(stored)) {
        logit(LogEngine, false, SeverityWarning, 0, "GameOptions", __LINE__, "GameOptions::GameOptionsBase::LoadAll",
              "Stored value %d of option %s is out of range; the default %d is used", stored, option.Key(),
              option.DefaultValue());
    }
    // Comes after the value is settled, whether it was stored or replaced by the default.
    option.Register();
}

void GameOptionsBase::SaveToProfile(const SerializedOptionBase& option)
{
    // Uses the same section and key as LoadFromProfile, so the next load finds the value.
    ProfileStore::Application().WriteInt(ProfileSection, option.Key(), option.StoredValue());
}

} // namespace GameOptions
