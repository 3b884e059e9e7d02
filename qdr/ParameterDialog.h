// The parameter data report's window: the battle's parameter table as one long text in a
// resizable modeless dialog; a new battle rewrites it while it shows, a replay closes it.
#pragma once

#include "CSmartDialog.h"
#include "GameEvents.h"

#include <memory>

class Control;
class QPlainTextEdit;

class ParameterDialog : public CSmartDialog {
    Q_OBJECT
public:
    explicit ParameterDialog(QWidget* mainWindow);
    ~ParameterDialog() override;

    // Writes the report of the engine's battle and shows it.
    void ShowReport(const Control& engine);
    QString ReportText() const;

    bool OnInitDialog() override;

private:
    QPlainTextEdit* _text;
    std::unique_ptr<GameEvents::Subscription> _scenarioSubscription;
    std::unique_ptr<GameEvents::Subscription> _replaySubscription;
};
