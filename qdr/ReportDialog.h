// The report dialog: one report text (fire and melee results, phase reports,
// received reports) in a read-only box, run modally or kept as one modeless
// window; it can close itself after a delay, its OK button reading "Stop" until
// the player stops the countdown.
#pragma once

#include "CSmartDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <string>

// The report as the box holds it: each "\n" becomes "\r\n", a last "\n" is
// dropped, and at most 10240 characters are kept without a line break cut in
// two.
std::string ReportBoxText(const std::string& text);

class ReportDialog : public CSmartDialog {
    Q_OBJECT
public:
    static constexpr int LongestText = 10240;
    static constexpr int DefaultDelay = 1500;

    // The modal form on a template ("ReportOKDialog", "CommandDialog",
    // "ReportOKCancelDialog").
    ReportDialog(const char* templateName, QWidget* parent, bool deferred);

    void SetReport(const char* text, const char* caption);
    void SetAutoClose(bool on) { _autoClose = on; }
    void SetDelay(int milliseconds) { _delay = milliseconds; }
    bool IsCountingDown() const { return _autoClose; }
    const std::string& Text() const { return _text; }
    QPushButton* OkButton() const { return _ok; }
    QPlainTextEdit* Edit() const { return _edit; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowText();

    QPlainTextEdit* _edit;
    QPushButton* _ok;
    QPushButton* _cancel = nullptr;
    QTimer _countdown;
    std::string _text;
    std::string _caption;
    bool _deferred;
    bool _autoClose = false;
    int _delay = DefaultDelay;
};
