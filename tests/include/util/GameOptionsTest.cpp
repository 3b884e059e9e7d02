// The settings registry: the 38 options, loading, saving, resetting, change callbacks
// and their error lines. After every test the options are back as the program starts
// with them (no callback of a finished test stays installed), and the fixture's registry
// is gone with the fixture.
#include "GameOptions.h"

#include "LogTail.h"
#include "Logging.h"
#include "MemoryProfileStore.h"
#include "MessageBox.h"
#include "OptionsStartState.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace GameOptions;

namespace {

// One expected row per option. The pointer refers to one of the program's own option objects and
// owns nothing; defaults of bool and enum options are held as int, the form in which the profile
// stores them.
struct OptionEntry {
    SerializedOptionBase* option;
    const char* key;
    int defaultValue;
};

// The options in the order of their objects, with the profile keys and defaults.
const std::vector<OptionEntry>& DeclaredOptions()
{
    // Built on the first call and shared by the tests after it. The position matters: a test below
    // takes "drawn" to be at index 34.
    static const std::vector<OptionEntry> entries = {
        {&Intro, "intro", 1},
        {&Prompt, "prompt", 1},
        {&Beep, "beep", 1},
        {&Blink, "blink", 1},
        {&Smooth, "smooth", 0},
        {&ToolBarType, "toolbartype", 4},
        {&ToolBarCategory, "toolbarcategory", 0},
        {&CursorSize, "cursorsize", 1},
        {&Outlines, "outlines", 1},
        {&Slopes, "slopes", 1},
        {&Contours, "contours", 0},
        {&Sound, "sound", 1},
        {&Music, "music", 0},
        {&Back, "back", 1},
        {&Save, "save", 1},
        {&Last, "last", 0},
        {&Initial, "initial", 1},
        {&Auto, "auto", 1},
        {&Encrypt, "encrypt", 0},
        {&Info, "info", 0},
        {&Ask, "ask", 0},
        {&Bases, "bases", 1},
        {&Flags, "flags", 1},
        {&Leaders, "leaders", 1},
        {&Carnage, "carnage", 1},
        {&ContoursColor, "contourscolor", 0},
        {&ContoursWidth, "contourswidth", 1},
        {&Units, "units", 0},
        {&AltOutline, "altoutline", 0},
        {&Highlight, "highlight", 0},
        {&Labels, "labels", 1},
        {&AltLabels, "alt_labels", 0},
        {&NoSave, "nosave", 0},
        {&OnMap, "onmap", 1},
        {&Drawn, "drawn", 0},
        {&Colors, "colors", 0},
        {&Wheel, "wheel", 1},
        {&Rules, "rules", 91322762},
    };
    return entries;
}

// One call of a change callback, with bool and enum values turned into int so that runs of
// differently typed options fit in one list.
struct CallbackRun {
    std::string key;
    int previous;
    int value;
    // True for the first run of an option's callback, false for later ones.
    bool first;

    // Lets whole lists of runs be compared in one check, order and number included.
    bool operator==(const CallbackRun&) const = default;
};

// Makes gtest print a run in readable form when a check fails, for example beep(1, 0, 1) for a
// first run from 1 to 0.
std::ostream& operator<<(std::ostream& out, const CallbackRun& run)
{
    return out << run.key << '(' << run.previous << ", " << run.value << ", " << run.first << ')';
}

// The callback holds references to the option and the list, so the list must live as long as the
// callback can run. The tests keep it as a local variable, which is gone before the option objects
// are.
template <typename T> void RecordRuns(TypedOption<T, 1>& option, std::vector<CallbackRun>& runs)
{
    option.SetChangeCallback([&option, &runs](T previous, T value, bool first) {
        runs.push_back({option.Key(), static_cast<int>(previous), static_cast<int>(value), first});
    });
}

// Installs a recording callback on every option of the program.
void RecordAllRuns(std::vector<CallbackRun>& runs)
{
    // The options are named one by one because RecordRuns takes its type from the typed object,
    // which the base pointers of the table do not give. An option without a line here would be
    // absent from the recorded keys, and the comparisons with the registration order would fail.
    RecordRuns(Intro, runs);
    RecordRuns(Prompt, runs);
    RecordRuns(Beep, runs);
    RecordRuns(Blink, runs);
    RecordRuns(Smooth, runs);
    RecordRuns(ToolBarType, runs);
    RecordRuns(ToolBarCategory, runs);
    RecordRuns(CursorSize, runs);
    RecordRuns(Outlines, runs);
    RecordRuns(Slopes, runs);
    RecordRuns(Contours, runs);
    RecordRuns(Sound, runs);
    RecordRuns(Music, runs);
    RecordRuns(Back, runs);
    RecordRuns(Save, runs);
    RecordRuns(Last, runs);
    RecordRuns(Initial, runs);
    RecordRuns(Auto, runs);
    RecordRuns(Encrypt, runs);
    RecordRuns(Info, runs);
    RecordRuns(Ask, runs);
    RecordRuns(Bases, runs);
    RecordRuns(Flags, runs);
    RecordRuns(Leaders, runs);
    RecordRuns(Carnage, runs);
    RecordRuns(ContoursColor, runs);
    RecordRuns(ContoursWidth, runs);
    RecordRuns(Units, runs);
    RecordRuns(AltOutline, runs);
    RecordRuns(Highlight, runs);
    RecordRuns(Labels, runs);
    RecordRuns(AltLabels, runs);
    RecordRuns(NoSave, runs);
    RecordRuns(OnMap, runs);
    RecordRuns(Drawn, runs);
    RecordRuns(Colors, runs);
    RecordRuns(Wheel, runs);
    RecordRuns(Rules, runs);
}

// Keeps order and repeats, so equality with the registration keys proves that each callback ran
// once and in turn.
std::vector<std::string> KeysOf(const std::vector<CallbackRun>& runs)
{
    std::vector<std::string> keys;
    for (const CallbackRun& run : runs) {
        keys.push_back(run.key);
    }
    return keys;
}

// Taken from the program's own list, not from the table above, so that the two can be checked
// against each other.
std::vector<std::string> RegistrationKeys()
{
    std::vector<std::string> keys;
    for (const SerializedOptionBase* option : RegistrationOrder()) {
        keys.push_back(option->Key());
    }
    return keys;
}

// The search goes on one character after each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa". The tests pass a part that is not empty.
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Gives each test a profile store and a message sink of its own, plus a registry that starts
// without options. The option objects themselves belong to the program and outlive the fixture. A
// test installs its callbacks, registers the options if it needs loading or saving, acts, and then
// reads the runs, the store, the log or the boxes.
class GameOptionsTest : public testing::Test {
protected:
    // Settings then go to the in-memory store, and error boxes are recorded for the test to look
    // at.
    void SetUp() override
    {
        ProfileStore::InstallApplication(_profile);
        InstallMessageSink(_boxes);
    }

    // Not part of SetUp, because some tests work on a single option without the registry, and most
    // others want their callbacks in place first.
    void RegisterAll() { AddAllOptions(_registry); }
    std::string EngineLog() const { return _engineLog.Text(); }

    // Declared first, so it is built before the other members and destroyed after them.
    LogTail _engineLog;
    // The fixture keeps its own reference, so a test can put values in before a load and look at
    // them after a save.
    std::shared_ptr<MemoryProfileStore> _profile = std::make_shared<MemoryProfileStore>();
    std::shared_ptr<ScriptedMessageSink> _boxes = std::make_shared<ScriptedMessageSink>();
    // Its constructor throws while another registry exists, so it has to go with the fixture
    // before the next test can build one.
    GameOptionsImpl<OptionCount> _registry;
};

} // namespace

TEST_F(GameOptionsTest, OptionsHaveTheirKeysDefaultsAndRegistrationOrder)
{
    std::vector<std::string> declaredKeys;
    for (const OptionEntry& entry : DeclaredOptions()) {
        EXPECT_STREQ(entry.option->Key(), entry.key);
        EXPECT_EQ(entry.option->DefaultValue(), entry.defaultValue) << entry.key;
        EXPECT_EQ(entry.option->StoredValue(), entry.defaultValue) << entry.key;
        declaredKeys.push_back(entry.key);
    }
    // The same number as 91322762 in the table, written as the bit pattern it is.
    EXPECT_EQ(Rules.DefaultValue(), 0x0571798A);

    // Registration is the declared order with "drawn" moved behind "colors" and "wheel".
    std::vector<std::string> expected = declaredKeys;
    // Once "drawn" is taken out at 34, "colors", "wheel" and "rules" stand at 34, 35 and 36, so
    // inserting at 36 puts it right before "rules".
    expected.erase(expected.begin() + 34);
    expected.insert(expected.begin() + 36, "drawn");
    EXPECT_EQ(RegistrationKeys(), expected);

    RegisterAll();
    // Must hold before the comparison below, which takes the second list to be at least as long as
    // the first.
    ASSERT_EQ(_registry.Count(), OptionCount);
    EXPECT_TRUE(std::equal(_registry.Registered().begin(), _registry.Registered().end(), RegistrationOrder().begin()));
}

TEST_F(GameOptionsTest, LoadingAnEmptyProfileKeepsDefaultsAndRunsEachCallbackOnceInSlotOrder)
{
    std::vector<CallbackRun> runs;
    // Installed before the load, since it is the load that makes the first run.
    RecordAllRuns(runs);
    RegisterAll();

    _registry.LoadAll();

    const std::vector<std::string> keys = KeysOf(runs);
    // Fatal on a mismatch, because the code below counts back from the end and uses the slots as
    // indexes.
    ASSERT_EQ(keys, RegistrationKeys());
    EXPECT_EQ(std::vector<std::string>(keys.end() - 4, keys.end()),
              (std::vector<std::string>{"colors", "wheel", "drawn", "rules"}));
    for (std::size_t slot = 0; slot < runs.size(); ++slot) {
        const int defaultValue = RegistrationOrder()[slot]->DefaultValue();
        // With nothing stored the callback still runs, with the default as both the old and the
        // new value, so a listener gets its starting value either way.
        EXPECT_EQ(runs[slot], (CallbackRun{runs[slot].key, defaultValue, defaultValue, true}));
    }
}

TEST_F(GameOptionsTest, StoredValueIsLoadedAndLaterSetsReportNotFirst)
{
    _profile->WriteInt("Options", "beep", 0);
    std::vector<CallbackRun> runs;
    RecordRuns(Beep, runs);
    RegisterAll();

    _registry.LoadAll();
    EXPECT_FALSE(Beep.Get());
    EXPECT_TRUE(Beep.Set(true));
    // Setting the value it already has is not filtered out: it makes the third run, from 1 to 1.
    EXPECT_TRUE(Beep.Set(true));

    EXPECT_EQ(runs, (std::vector<CallbackRun>{{"beep", 1, 0, true}, {"beep", 0, 1, false}, {"beep", 1, 1, false}}));
}

TEST_F(GameOptionsTest, SaveThenLoadRestoresEveryValue)
{
    RegisterAll();
    // Gives every option a value other than its default: 0 becomes 1, and anything else becomes 0.
    // Both are within the range of each option, so the load will not turn them down.
    for (const OptionEntry& entry : DeclaredOptions()) {
        entry.option->TakeStoredValue(entry.defaultValue == 0 ? 1 : 0);
    }
    // Sets the top bit, which makes the int negative: 0x80000001 is -2147483647. It shows that the
    // full 32 bits survive the profile.
    Rules.Set(static_cast<int>(0x80000001u));
    Initial.Set(ZoomNormal3D);
    ToolBarCategory.Set(ToolBarStaticAll);
    _registry.SaveAll();

    EXPECT_EQ(_profile->ReadInt("Options", "rules", 0), -2147483647);
    EXPECT_EQ(_profile->ReadInt("Options", "toolbarcategory", 0), -1);
    EXPECT_EQ(_profile->ReadInt("Options", "alt_labels", 0), 1);

    // Puts the defaults back first; otherwise the load could appear to work just because the
    // values were still in place.
    _registry.ResetAll();
    EXPECT_EQ(Rules.Get(), 0x0571798A);
    _registry.LoadAll();

    for (const OptionEntry& entry : DeclaredOptions()) {
        // INT_MAX stands for a key that was not saved, a value that none of the options holds
        // here.
        EXPECT_EQ(entry.option->StoredValue(), _profile->ReadInt("Options", entry.key, INT_MAX)) << entry.key;
        EXPECT_NE(entry.option->StoredValue(), entry.defaultValue) << entry.key;
    }
    EXPECT_EQ(Rules.Get(), -2147483647);
    EXPECT_EQ(Initial.Get(), ZoomNormal3D);
    EXPECT_EQ(ToolBarCategory.Get(), ToolBarStaticAll);
    EXPECT_TRUE(AltLabels.Get());
    EXPECT_FALSE(Wheel.Get());
}

TEST_F(GameOptionsTest, ResetAllRunsCallbacksWithTheOldValueAndTheDefault)
{
    std::vector<CallbackRun> runs;
    RecordAllRuns(runs);
    RegisterAll();
    // Uses up the first run of each callback, so the reset below must report false for it.
    _registry.LoadAll();
    Units.Set(Units2DBlock);
    runs.clear();

    _registry.ResetAll();

    ASSERT_EQ(KeysOf(runs), RegistrationKeys());
    // Slot 27 is the same in the table and in the registration order, since "drawn" moves further
    // back. "intro" was at its default already and gets its run all the same.
    EXPECT_EQ(runs[27], (CallbackRun{"units", 2, 0, false}));
    EXPECT_EQ(runs[0], (CallbackRun{"intro", 1, 1, false}));
    EXPECT_EQ(Units.Get(), Units2DNato);
}

struct OutOfRangeCase {
    const char* key;
    int stored;
    int loaded;
};

// The cases come in pairs around the limits: "toolbartype" takes 0 and 5 but not -1 or 6, and
// "toolbarcategory" takes -1 but not -2. For "rules" even INT_MIN is a valid value.
TEST_F(GameOptionsTest, StoredValueOutsideTheOptionsRangeGivesTheDefault)
{
    const OutOfRangeCase cases[] = {
        {"beep", 2, 1},
        {"beep", -1, 1},
        {"smooth", 1, 1},
        {"toolbartype", 6, 4},
        {"toolbartype", -1, 4},
        {"toolbartype", 0, 0},
        {"toolbartype", 5, 5},
        {"toolbarcategory", 7, 0},
        {"toolbarcategory", -2, 0},
        {"toolbarcategory", -1, -1},
        {"cursorsize", 3, 1},
        {"cursorsize", 2, 2},
        {"initial", 5, 1},
        {"initial", 99, 1},
        {"initial", 4, 4},
        {"info", 4, 0},
        {"info", 3, 3},
        {"units", 3, 0},
        {"units", 2, 2},
        {"contourscolor", 3, 0},
        {"contourscolor", 2, 2},
        {"contourswidth", -1, 1},
        {"contourswidth", 0, 0},
        {"rules", INT_MIN, INT_MIN},
        {"rules", -1, -1},
    };
    RegisterAll();
    for (const OutOfRangeCase& test : cases) {
        // Removes the key of the case before, so that each load sees a single stored setting.
        _profile->RemoveSection("Options");
        _profile->WriteInt("Options", test.key, test.stored);
        _registry.LoadAll();
        // Looks the option up by its key text; the string conversion keeps the comparison from
        // being one of pointers.
        const auto option =
            std::find_if(RegistrationOrder().begin(), RegistrationOrder().end(),
                         [&](const SerializedOptionBase* o) { return std::string(o->Key()) == test.key; });
        ASSERT_NE(option, RegistrationOrder().end()) << test.key;
        EXPECT_EQ((*option)->StoredValue(), test.loaded) << test.key << " stored as " << test.stored;
    }
    EXPECT_NE(EngineLog().find("Stored value 99 of option initial is out of range; the default 1 is used"),
              std::string::npos);
    EXPECT_TRUE(_boxes->Shown().empty()) << "a bad stored setting is logged without a box";
}

TEST_F(GameOptionsTest, ThrowingCallbackKeepsTheValueLogsAndLaterRunsAreNotFirst)
{
    std::vector<bool> firsts;
    // Records before it throws, so the list shows the runs that failed too.
    Beep.SetChangeCallback([&firsts](bool, bool, bool first) {
        firsts.push_back(first);
        throw std::runtime_error("view gone");
    });
    RegisterAll();

    _registry.LoadAll();
    // Set reports success although the callback throws: the value is taken, and the error goes to
    // the log and a box.
    EXPECT_TRUE(Beep.Set(false));

    EXPECT_FALSE(Beep.Get());
    // A run that throws still counts as the first one.
    EXPECT_EQ(firsts, (std::vector<bool>{true, false}));
    const std::string log = EngineLog();
    EXPECT_EQ(CountOf(log, "Error in callback for option beep\n"), 2) << log;
    // The line is checked in two parts, which leaves out the source line number between them.
    EXPECT_NE(log.find("[ERROR ID 0] (GameOptions, line "), std::string::npos) << log;
    EXPECT_NE(log.find(", GameOptions::TypedOption<bool,1>::Register()) Error in callback for option beep\n"),
              std::string::npos)
        << log;
    // Fatal if the number is wrong, because the first box is read next. There are two: one from
    // the load and one from Set.
    ASSERT_EQ(_boxes->Shown().size(), 2u);
    EXPECT_EQ(_boxes->Shown()[0].caption, "ERROR");
    EXPECT_NE(_boxes->Shown()[0].text.find("Error in callback for option beep"), std::string::npos);
}

template <typename T> void InstallThrowingCallback(TypedOption<T, 1>& option)
{
    // Throws an int, which is no std::exception, so the option has to catch more than the standard
    // error types.
    option.SetChangeCallback([](T, T, bool) { throw 42; });
}

TEST_F(GameOptionsTest, ErrorLineNamesTheFunctionOfTheOptionsType)
{
    InstallThrowingCallback(Beep);
    InstallThrowingCallback(Rules);
    InstallThrowingCallback(ToolBarType);
    InstallThrowingCallback(ToolBarCategory);
    InstallThrowingCallback(CursorSize);
    InstallThrowingCallback(Initial);
    InstallThrowingCallback(Info);
    InstallThrowingCallback(Units);
    const std::pair<SerializedOptionBase*, const char*> cases[] = {
        {&Beep, "GameOptions::TypedOption<bool,1>::Register"},
        {&Rules, "GameOptions::TypedOption<int,1>::Register"},
        {&ToolBarType, "GameOptions::TypedOption<enum ToolBarTypeValue,1>::Register"},
        {&ToolBarCategory, "GameOptions::TypedOption<enum ToolBarCategoryValue,1>::Register"},
        {&CursorSize, "GameOptions::TypedOption<enum CursorSizeValue,1>::Register"},
        {&Initial, "GameOptions::TypedOption<enum ZoomLevel,1>::Register"},
        {&Info, "GameOptions::TypedOption<enum HexInfoPosition,1>::Register"},
        {&Units, "GameOptions::TypedOption<enum Units2DValue,1>::Register"},
    };
    for (const auto& [option, function] : cases) {
        // The options are at their defaults already, and the reset runs the callback even so. No
        // registry is needed for it.
        option->ResetToDefault();
        const std::string expected = std::string(", ") + function + "()) Error in callback for option " + option->Key();
        // The log grows through the loop, but the expected text holds the option's key, so each
        // line is counted for its own case. The leading comma makes the function name match from
        // its start.
        EXPECT_EQ(CountOf(EngineLog(), expected), 1) << expected;
    }
}

TEST_F(GameOptionsTest, OptionWithoutCallbackStaysUnfiredUntilOneIsInstalled)
{
    EXPECT_TRUE(Smooth.Set(true));
    // Neither the Set above nor this call has a callback to run, so neither uses up the first run.
    Smooth.Register();
    std::vector<CallbackRun> runs;
    RecordRuns(Smooth, runs);

    // The first run of the new callback starts from the value set earlier, 1, although two chances
    // to fire have passed.
    Smooth.Set(false);
    Smooth.Set(true);

    EXPECT_EQ(runs, (std::vector<CallbackRun>{{"smooth", 1, 0, true}, {"smooth", 0, 1, false}}));
}

TEST_F(GameOptionsTest, GuardThatRefusesLeavesTheOptionUnchanged)
{
    std::vector<CallbackRun> runs;
    RecordRuns(Music, runs);
    bool allowed = false;
    // Captures the flag by reference, so the same guard refuses at first and agrees later.
    Music.SetGuard([&allowed] { return allowed; });

    EXPECT_FALSE(Music.Set(true));
    EXPECT_FALSE(Music.Get());
    EXPECT_TRUE(runs.empty());

    allowed = true;
    EXPECT_TRUE(Music.Set(true));
    // The refused attempt left no trace: the old value is still 0 and this run is the first.
    EXPECT_EQ(runs, (std::vector<CallbackRun>{{"music", 0, 1, true}}));
}

TEST_F(GameOptionsTest, CallbackMayUseItsOwnOptionAgain)
{
    std::vector<int> seen;
    ContoursColor.SetChangeCallback([&seen](int, int value, bool) {
        seen.push_back(ContoursColor.Get());
        // Ends the recursion: the inner Set passes 2, which no longer meets the condition.
        if (value > 2) {
            ContoursColor.Set(2);
        }
    });

    // Set takes 5, although a load refuses 3 for this option; the range applies to stored values.
    ContoursColor.Set(5);

    // The value is stored before the callback runs, so the outer run sees 5 and the inner one 2.
    EXPECT_EQ(seen, (std::vector<int>{5, 2}));
    EXPECT_EQ(ContoursColor.Get(), 2);
}

TEST_F(GameOptionsTest, RegistryIsASingleton)
{
    EXPECT_EQ(GameOptionsBase::Instance(), &_registry);
    try {
        // The constructor throws, so no second object comes into being and FAIL is reached only if
        // it does not.
        GameOptionsImpl<OptionCount> second;
        FAIL() << "a second registry was made";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "GameOptions is a singleton class");
    }
    // The failed attempt must not clear or replace the registered instance.
    EXPECT_EQ(GameOptionsBase::Instance(), &_registry);
}

TEST_F(GameOptionsTest, FullRegistryRefusesAFurtherOption)
{
    RegisterAll();
    // The registry holds OptionCount entries, and one more is refused before the count changes.
    EXPECT_THROW(_registry.AddOption(&Rules), std::length_error);
    EXPECT_EQ(_registry.Count(), OptionCount);
    // Shows that the registry still works after the refusal.
    _registry.SaveAll();
    EXPECT_EQ(_profile->ReadInt("Options", "rules", 0), 0x0571798A);
}

TEST_F(GameOptionsTest, RestoringTheStartStateRunsNoCallbackAndDropsCallbackAndGuard)
{
    std::vector<CallbackRun> runs;
    RecordRuns(Units, runs);
    Units.Set(Units2DBlock);
    // Refuses every change, so the restore below has to get past the guard.
    Units.SetGuard([] { return false; });

    Units.RestoreStartState();

    // Still just the run made by Set: the restore from 2 to 0 was silent.
    EXPECT_EQ(runs, (std::vector<CallbackRun>{{"units", 0, 2, true}}));
    EXPECT_EQ(Units.Get(), Units2DNato);
    EXPECT_TRUE(Units.Set(Units2DAlt)) << "no guard any more";
    EXPECT_EQ(runs.size(), 1u) << "no callback any more";
    RecordRuns(Units, runs);
    Units.Set(Units2DNato);
    // The old value is 1, from the Set that ran without a callback, and the flag is true again
    // because the restore also reset the first-run state.
    EXPECT_EQ(runs.back(), (CallbackRun{"units", 1, 0, true})) << "unfired again";
}
