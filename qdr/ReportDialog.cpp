// The report dialog.
#include "ReportDialog.h"

#include <QString>

namespace {

// Shows one report text in a read-only box and can close itself after a delay. SetReport converts
// and stores the text and caption; a deferred dialog puts them in its widgets only in
// OnInitDialog, any other shows them at once. OnInitDialog also starts the countdown, so
// auto-close and the delay must be set before it runs. While the countdown is on, OK stops it
// instead of closing. Sizes are given in dialog units, which X and Y turn into pixels, rounding
// down.
constexpr int X(int units) { return units * 3 / 2; }
constexpr int Y(int units) { return units * 13 / 8; }

bool IsOkCancel(const std::string& name)
{
    return QString::fromStdString(name).compare("ReportOKCancelDialog", Qt::CaseInsensitive) == 0;
}

} // namespace

std::string ReportBoxText(const std::string& text)
{
    std::string box;
    // One final "\n" is left out, so "a\nb\n" becomes "a\r\nb"; a second one before it would stay
    // as an empty line.
    const std::size_t end = !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        const bool lineBreak = text[i] == '\n';
        const std::size_t needed = lineBreak ? 2 : 1;
        // A line break counts as two characters and goes in whole or not at all: with 10239
        // characters held, a "\n" ends the text there.
        if (box.size() + needed > static_cast<std::size_t>(ReportDialog::LongestText)) {
            break;
        }
        box += lineBreak ? std::string("\r\n") : std::string(1, text[i]);
    }
    return box;
}

ReportDialog::ReportDialog(const char* templateName, QWidget* parent, bool deferred)
    : CSmartDialog(templateName, parent, 0.5f, 0.5f, RememberPosition | RememberSize),
      _edit(new QPlainTextEdit(this)),
      _ok(new QPushButton("OK", this)),
      _deferred(deferred)
{
    setWindowTitle("Report Dialog");
    SetResizable(true);
    const bool okCancel = IsOkCancel(templateName);
    resize(X(220), Y(okCancel ? 103 : 100));
    _edit->setObjectName("101");
    _edit->setReadOnly(true);
    _edit->setGeometry(X(4), Y(4), X(210), Y(70));
    _ok->setObjectName("1");
    _ok->setDefault(true);
    _ok->setGeometry(X(okCancel ? 44 : 85), Y(okCancel ? 82 : 81), X(50), Y(14));
    connect(_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    if (okCancel) {
        _cancel = new QPushButton("Cancel", this);
        _cancel->setObjectName("2");
        _cancel->setGeometry(X(125), Y(82), X(50), Y(14));
        connect(_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    _countdown.setSingleShot(true);
    // The timer calls the base class directly, because this class's OnOK would take the call as a
    // press of "Stop" and leave the dialog open.
    connect(&_countdown, &QTimer::timeout, this, [this] { CSmartDialog::OnOK(); });
}

void ReportDialog::SetReport(const char* text, const char* caption)
{
    // A null caption or text counts as empty.
    _caption = caption ? caption : "";
    _text = ReportBoxText(text ? text : "");
    if (!_deferred) {
        ShowText();
        show();
    }
}

void ReportDialog::ShowText()
{
    // An empty caption leaves the title as it is, which may be that of the previous report in a
    // window used again.
    if (!_caption.empty()) {
        setWindowTitle(QString::fromStdString(_caption));
    }
    // The box breaks its lines at "\n".
    _edit->setPlainText(QString::fromStdString(_text).replace("\r\n", "\n"));
}

bool ReportDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    ShowText();
    if (_autoClose) {
        _countdown.start(_delay);
        _ok->setText("Stop");
    }
    // _cancel is null unless the template is the OK/Cancel one, so each form registers its own set
    // of widgets.
    if (_cancel) {
        AddToLayout({{_edit, 9, 3}, {_ok, 10, 0}, {_cancel, 6, 0}}, 0);
    } else {
        AddToLayout({{_edit, 9, 3}, {_ok, 2, 0}}, 0);
    }
    return true;
}

void ReportDialog::OnOK()
{
    // The first press only stops the countdown and turns the button back to "OK"; with _autoClose
    // cleared, the next press closes the dialog.
    if (_autoClose) {
        _countdown.stop();
        _autoClose = false;
        _ok->setText("OK");
        return;
    }
    CSmartDialog::OnOK();
}
