// The parameter data report's window.
#include "ParameterDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "ParameterReport.h"
#include "WaitCursor.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Lays out a modeless window around one read-only text box and fills it with the parameter report
// on request. Positions are given in units that X and Y turn into pixels, rounding down: 396 by
// 310 units becomes 594 by 503. Once shown, the window follows the event bus, rewriting itself for
// a new scenario and hiding for a replay.
constexpr int X(int units) { return units * 3 / 2; }
constexpr int Y(int units) { return units * 13 / 8; }

} // namespace

ParameterDialog::ParameterDialog(QWidget* mainWindow)
    : CSmartDialog("ParameterDialog", mainWindow, 0.5f, 0.5f, RememberPosition | RememberSize),
      _text(new QPlainTextEdit(this))
{
    setWindowTitle("Parameter Data Dialog");
    setModal(false);
    SetResizable(true);
    resize(X(396), Y(310));
    auto* label = new QLabel("Parameter Data", this);
    label->setGeometry(X(7), Y(5), X(100), Y(9));
    _text->setObjectName("101");
    _text->setReadOnly(true);
    // The report lines up its columns with tabs, so lines must not wrap; the tab stops set below
    // are X(96) = 144 pixels apart.
    _text->setLineWrapMode(QPlainTextEdit::NoWrap);
    _text->setGeometry(X(7), Y(16), X(382), Y(268));
    _text->setTabStopDistance(X(96));
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setGeometry(X(7), Y(289), X(50), Y(14));
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* help = new QPushButton("Help", this);
    help->setObjectName("9");
    help->setGeometry(X(339), Y(289), X(50), Y(14));
    connect(help, &QPushButton::clicked, this, [] { OpenManual("user.pdf", "9.28"); });
    GameEvents::GameEventsBase& bus = GameEvents::GameEventsBase::Instance();
    _scenarioSubscription = bus.Subscribe(GameEvents::NewScenario, [this](Control* engine) {
        // A hidden window ignores the event, because ShowReport would also bring it up. The event
        // may come with a null engine, which closes the window.
        if (!isVisible()) {
            return;
        }
        engine ? ShowReport(*engine) : hide();
    });
    _replaySubscription = bus.Subscribe(GameEvents::NewReplay, [this](Control*) {
        if (isVisible()) {
            hide();
        }
    });
}

ParameterDialog::~ParameterDialog() = default;

bool ParameterDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    // The buttons are looked up by the object names given in the constructor, so the names must
    // change in both places together.
    AddToLayout({{_text, 0, GrowWithWidth | GrowWithHeight},
                 {findChild<QPushButton*>("1"), MoveWithHeight | NeverMoveHorizontally, 0},
                 {findChild<QPushButton*>("9"), MoveWithHeight | MoveWithWidth, 0}},
                0);
    return true;
}

void ParameterDialog::ShowReport(const Control& engine)
{
    {
        // The inner block ends the wait cursor's life before the window is shown.
        WaitCursor wait;
        // The report needs to know about the fog of war of the side that is not to move.
        const int other = engine.Side() == 0 ? 1 : 0;
        const std::string text = ParameterReportText(engine._parameters, engine.Oob(), engine.HasFogOfWar(other));
        // The box breaks its lines at "\n".
        _text->setPlainText(QString::fromUtf8(text.c_str()).replace("\r\n", "\n"));
    }
    show();
}

QString ParameterDialog::ReportText() const { return _text->toPlainText(); }
