// The Settings menu's layer of the main window.
#include "OptionsMenu.h"

#include "CSmartDialog.h"
#include "MessageBox.h"
#include "ParameterDialog.h"
#include "RuleDialog.h"
#include "ToolBarLayout.h"

using namespace GameOptions;

// Registers the Settings menu's commands and runs them. Most come from one table: a row names an
// option and either a value to give it or a toggle, and AddSettingsItem turns the row into an
// action and a check mark. Both work on the registry's option when they are called, so no menu
// state is kept here. The exception is this variable, which remembers the toolbar size while the
// toolbar is hidden. Commands that don't fit the table, such as the startup views and the dialogs,
// are added by hand in RegisterCommands.
int _savedToolbarType = _toolBarType;

namespace {

// Not a value: the "Static All" toolbar category is -1.
constexpr std::nullopt_t Toggle = std::nullopt;

// Rows that share an option act as a radio group: choosing one overwrites the value, and the
// others lose their check mark because the stored value no longer equals theirs. A row with Toggle
// stands alone. SetStored must know the type of an option used here.
const OptionsMenu::SettingsItem Items[] = {
    {1102, "Toggle prompting for new scenario\nNew Scenario Prompt", &Prompt, Toggle},
    {1114, "Ask before advancing turn/phase\nAsk Before Advancing", &Ask, Toggle},
    {1112, "Toggle Auto-Save mode\nAuto Save", &Save, Toggle},
    {1104, "Toggle blinking of 2D hot spot\nBlink Hot Spot", &Blink, Toggle},
    {1106, "Toggle map auto scrolling\nAuto Scroll", &Auto, Toggle},
    {1105, "Toggle smooth scrolling\nSmooth Scrolling", &Smooth, Toggle},
    {1107, "Toggle mouse wheel zooming\nWheel Zoom", &Wheel, Toggle},
    {1151, "Select the All Toolbar\nAll Toolbar", &ToolBarCategory, ToolBarAll},
    {1152, "Select the Unit Toolbar\nUnit Toolbar", &ToolBarCategory, ToolBarUnit},
    {1153, "Select the Combat Toolbar\nCombat Toolbar", &ToolBarCategory, ToolBarCombat},
    {1154, "Select the Report Toolbar\nReport Toolbar", &ToolBarCategory, ToolBarReport},
    {1155, "Select the Map Toolbar\nMap Toolbar", &ToolBarCategory, ToolBarMap},
    {1156, "Select the Highlight Toolbar\nHighlight Toolbar", &ToolBarCategory, ToolBarHighlight},
    {1150, "Select the uncategorized Static All Toolbar\nStatic All Toolbar", &ToolBarCategory, ToolBarStaticAll},
    {1158, "Display Small Toolbar\nSmall Toolbar", &ToolBarType, ToolBarSmall},
    {1159, "Display Medium Toolbar\nMedium Toolbar", &ToolBarType, ToolBarMedium},
    {1160, "Display Large Toolbar\nLarge Toolbar", &ToolBarType, ToolBarLarge},
    {1161, "Display Small Cursor\nSmall Cursor", &CursorSize, CursorSmall},
    {1162, "Display Standard Cursor\nStandard Cursor", &CursorSize, CursorStandard},
    {1163, "Display Large Cursor\nLarge Cursor", &CursorSize, CursorLarge},
    {1123, "Display combat results on-map\nOn Map Results", &OnMap, Toggle},
    {1125, "Set the map contours color to Brown\nBrown Map Contours Color", &ContoursColor, 0},
    {1126, "Set the map contours color to Green\nGreen Map Contours Color", &ContoursColor, 1},
    {1127, "Set the map contours color to Grey\nGrey Map Contours Color", &ContoursColor, 2},
    {1128, "Set the map contours width to 1 pixel\nMap Contours Width 1", &ContoursWidth, 0},
    {1129, "Set the map contours width to 2 pixel\nMap Contours Width 2", &ContoursWidth, 1},
    {1130, "Set the map contours width to 3 pixel\nMap Contours Width 3", &ContoursWidth, 2},
    {1116, "Use Nato 2D unit symbols A\n2D Unit Symbols Nato", &GameOptions::Units, Units2DNato},
    {1117, "Use Alt. 2D unit symbols B\n2D Unit Symbols Alt.", &GameOptions::Units, Units2DAlt},
    {1118, "Use Block 2D unit symbols C\n2D Unit Symbols Block", &GameOptions::Units, Units2DBlock},
    {1119, nullptr, &AltOutline, Toggle},
    {1120, "Use alternative color to highlight units\nAlternative Highlight Color", &Highlight, Toggle},
    {1121, "Use alternative labels\nAlt Labels", &AltLabels, Toggle},
    {1101, "Toggle playing of program introduction\nIntroduction", &Intro, Toggle},
    {1115, "Use encryption with PBEM games\nPBEM Encryption", &Encrypt, Toggle},
    {1122, "Disallow File Save during PBEM games\nPBEM No Save", &NoSave, Toggle},
    {1103, "Toggle beep on user error\nBeep on Error", &Beep, Toggle},
    {1108, "Toggle playing of sound effects\nSound Effects", &Sound, Toggle},
    {1109, "Toggle playing of background music\nBackground Music", &Music, Toggle},
    {1110, "Toggle playing of background sounds\nBackground Sounds", &Back, Toggle},
    {1301, "Display Hex Info on left of screen\nHex Info Left", &Info, HexInfoLeft},
    {1302, "Display Hex Info on right of screen\nHex Info Right", &Info, HexInfoRight},
    {1303, "Display Hex Info on top of screen\nHex Info Top", &Info, HexInfoTop},
    {1304, "Display Hex INfo on bottom of screen\nHex Info Bottom", &Info, HexInfoBottom},
};

// Sets an option of any value type from its stored integer, through the typed
// Set.
void SetStored(SerializedOptionBase& option, int value)
{
    // The base class is handled through stored integers, so the concrete type is found by trying
    // the casts in turn. An option of a type not listed falls through and keeps its value. The
    // enum casts don't check the range, so the caller must pass a valid enumerator.
    if (auto* flag = dynamic_cast<BoolOption*>(&option)) {
        flag->Set(value != 0);
    } else if (auto* number = dynamic_cast<IntOption*>(&option)) {
        number->Set(value);
    } else if (auto* type = dynamic_cast<ToolBarTypeOption*>(&option)) {
        type->Set(static_cast<ToolBarTypeValue>(value));
    } else if (auto* category = dynamic_cast<ToolBarCategoryOption*>(&option)) {
        category->Set(static_cast<ToolBarCategoryValue>(value));
    } else if (auto* cursor = dynamic_cast<CursorSizeOption*>(&option)) {
        cursor->Set(static_cast<CursorSizeValue>(value));
    } else if (auto* level = dynamic_cast<ZoomLevelOption*>(&option)) {
        level->Set(static_cast<ZoomLevel>(value));
    } else if (auto* position = dynamic_cast<HexInfoPositionOption*>(&option)) {
        position->Set(static_cast<HexInfoPosition>(value));
    } else if (auto* symbols = dynamic_cast<Units2DOption*>(&option)) {
        symbols->Set(static_cast<Units2DValue>(value));
    }
}

} // namespace

OptionsMenu::OptionsMenu(bool campaign, int campaignSide, QWidget* parent) : ApplWindow(campaign, campaignSide, parent)
{
}

// Defined here, where ParameterDialog is a complete type, because the unique_ptr member has to
// delete one.
OptionsMenu::~OptionsMenu() = default;

// The span views a static array, so it and the addresses of its rows stay valid while the program
// runs.
std::span<const OptionsMenu::SettingsItem> OptionsMenu::SettingsItems() { return Items; }

void OptionsMenu::RegisterCommands()
{
    ApplWindow::RegisterCommands();
    for (const SettingsItem& item : Items) {
        AddSettingsItem(item);
    }
    Commands().Add(
        ToolbarNone, "Toggle display of the toolbar (Alt+N)\nNo Toolbar (Alt+N)", [this] { OnToolbarNone(); }, {},
        [] { return ToolBarType.Get() == ToolBarNone; });
    // The startup view items and "Startup Last View" form one radio group spread over two options,
    // Initial and Last.
    AddInitialViewItem(1202, "Display 2D Mag view on startup\nStartup Mag View", ZoomExtremeOut2D);
    // The prompts of the next two items read each other's view; each has its own
    // here.
    AddInitialViewItem(1203, "Display 2D Zoom-Out view on startup\nStartup 2D Zoom-Out View", ZoomOut2D);
    AddInitialViewItem(1204, "Display 2D Normal view on startup\nStartup Normal View", ZoomNormal2D);
    AddInitialViewItem(1205, "Display 3D Zoom-Out view on startup\nStartup 3D Zoom-Out View", ZoomOut3D);
    AddInitialViewItem(1206, "Display 3D Normal view on startup\nStartup 3D Normal View", ZoomNormal3D);
    // Leaves Initial as it was; its item loses the check mark because that also requires Last to
    // be off.
    Commands().Add(
        1201, "Display last map view on startup\nStartup Last View", [] { Last.Set(true); }, {},
        [] { return Last.Get(); });
    Commands().Add(OptionalRules, "Display Optional Rules dialog\nOptional Rules", [this] { OnOptionalRules(); });
    Commands().Add(ParameterData, nullptr, [this] { OnParameterData(); });
    Commands().SetKeys(ParameterData, {QKeySequence(Qt::Key_F2)});
    Commands().Add(ClearSettings, nullptr, [this] { OnClearSettings(); });
    // The picture test is separate from the check mark, so the item can still show the stored
    // choice when the view has no map picture.
    Commands().Add(
        1124, "Display hand-drawn 3D map\nHand-Drawn 3D Map", [] { Drawn.Set(!Drawn.Get()); },
        [this] { return View().HasMapPicture(); }, [] { return Drawn.Get(); });
}

void OptionsMenu::AddSettingsItem(const SettingsItem& item)
{
    // The lambdas outlive this call, so they hold the option itself and a copy of the value, not
    // the table row. The option must therefore live as long as the commands do.
    SerializedOptionBase& option = *item.option;
    if (!item.value) {
        // The comparison yields the new value: a stored 0 becomes 1, and a stored 1 becomes 0. The
        // value is read at the click, so a change made elsewhere in the meantime is respected.
        Commands().Add(
            item.id, item.prompt, [&option] { SetStored(option, option.StoredValue() == 0); }, {},
            [&option] { return option.StoredValue() != 0; });
    } else {
        const int value = *item.value;
        // Choosing the item again sets the same value; it doesn't switch the option off.
        Commands().Add(
            item.id, item.prompt, [&option, value] { SetStored(option, value); }, {},
            [&option, value] { return option.StoredValue() == value; });
    }
}

void OptionsMenu::AddInitialViewItem(unsigned id, const char* prompt, ZoomLevel level)
{
    Commands().Add(
        id, prompt,
        [level] {
            Initial.Set(level);
            // Without this the item would stay unchecked after a click, since a set Last takes
            // precedence over the chosen level.
            Last.Set(false);
        },
        {}, [level] { return !Last.Get() && Initial.Get() == level; });
}

void OptionsMenu::OnToolbarNone()
{
    if (ToolBarType.Get() != ToolBarNone) {
        // Kept before the option turns to none, because the next call takes the other branch and
        // restores from here. With a medium toolbar the first call saves medium and hides it, and
        // the second sets medium again.
        _savedToolbarType = _toolBarType;
        ToolBarType.Set(ToolBarNone);
    } else {
        ToolBarType.Set(static_cast<ToolBarTypeValue>(_savedToolbarType));
    }
}

void OptionsMenu::OnOptionalRules()
{
    // The dialog gets a copy of the rules as an integer and its result is ignored, so nothing is
    // written back to the battle from here.
    RuleDialog dialog("RuleDialog", this, static_cast<int>(Engine()._rules), true);
    dialog.exec();
}

void OptionsMenu::OnParameterData()
{
    // Created on first use and kept, so later calls refill the same window. The unique_ptr owns it
    // although this window is passed as its parent: members are destroyed before the QObject base
    // deletes its remaining children.
    if (!_parameterDialog) {
        _parameterDialog = std::make_unique<ParameterDialog>(this);
    }
    _parameterDialog->ShowReport(Engine());
}

void OptionsMenu::OnClearSettings()
{
    const int answer = MessageBoxX(
        "Are you sure? This will clear all of your "
        "existing settings and reset the saved "
        "position and sizes of all dialog windows.",
        "Clear Settings", BoxYesNo | BoxIconQuestion);
    // Any answer but Yes leaves both the options and the dialog positions untouched.
    if (answer != AnswerYes) {
        return;
    }
    // Two separate stores are cleared: the dialogs' remembered places and sizes here, the option
    // values in the registry next.
    CSmartDialog::ClearAllPreferences();
    Registry().ResetAll();
}
