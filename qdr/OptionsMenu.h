// The Settings menu's layer of the main window: each item sets one option of
// the settings registry and shows its value as a check mark; "Optional
// Rules..." shows the battle's rules, "Clear Settings..." resets every option
// and forgets every dialog's place.
#pragma once

#include "ApplWindow.h"

#include <memory>
#include <optional>
#include <span>

class ParameterDialog;

class ParameterDialog;

class OptionsMenu : public ApplWindow {
    Q_OBJECT
public:
    // What an item of the Settings menu does to its option.
    struct SettingsItem {
        unsigned id;
        const char* prompt; // status-bar prompt "\n" tool tip, null for none
        GameOptions::SerializedOptionBase* option;
        std::optional<int> value; // the value the item gives its option; none: it toggles a bool option
    };

    enum Command : unsigned {
        ToolbarNone = 1157,   // hides the toolbar and shows it again at its size
        OptionalRules = 1207, // the battle's optional rules, read-only
        ClearSettings = 40001,
        ParameterData = 1402, // the parameter data report (F2)
    };

    OptionsMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~OptionsMenu() override;

    // The items that set one option, in the menu's order.
    static std::span<const SettingsItem> SettingsItems();

    void OnToolbarNone();
    void OnOptionalRules();
    void OnClearSettings();
    void OnParameterData();
    ParameterDialog* ParameterReport() const { return _parameterDialog.get(); }

protected:
    void RegisterCommands() override;

private:
    // Made at the first report; the top window layer takes it over.
    std::unique_ptr<ParameterDialog> _parameterDialog;

    void AddSettingsItem(const SettingsItem& item);
    void AddInitialViewItem(unsigned id, const char* prompt, ZoomLevel level);
};

// The toolbar size "None" gives back.
extern int _savedToolbarType;
