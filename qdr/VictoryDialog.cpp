// The victory count of the battle as it stands.
#include "VictoryDialog.h"

#include "Auxiliary.h"
#include "InfoRowTexts.h"
#include "Sides.h"
#include "VictoryTally.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// One loss kind: its row title and its controls (losses, points) for each side.
struct LossRow {
    const char* title;
    int side0[2];
    int side1[2];
};

// OnInitDialog pairs these rows with its own value table by index, so both must keep the same
// order. The constructor recognises the Leaders row by its first control number, 107, so
// renumbering that row means changing the test there too.
constexpr LossRow LossRows[] = {
    {"Infantry", {104, 108}, {113, 117}}, {"Cavalry", {105, 109}, {114, 118}}, {"Artillery", {106, 110}, {115, 119}},
    {"Supply", {200, 201}, {216, 220}},   {"Leaders", {107, 111}, {116, 120}},
};

QString Number(long value) { return QString::number(value); }

} // namespace

// Builds the controls with their values still empty; OnInitDialog fills them in. The grid has to
// be installed before the first AddValue, which fetches it through layout().
VictoryDialog::VictoryDialog(const Control& engine, bool leaders, QWidget* parent)
    : CSmartDialog(leaders ? "VictoryLeader" : "VictoryDialog", parent, 0.5f, 0.5f, RememberPosition),
      _engine(engine),
      _leaders(leaders)
{
    setObjectName(leaders ? "VictoryLeader" : "VictoryDialog");
    setWindowTitle("Victory Dialog");
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    grid->addWidget(new QLabel("Side:", this), 0, 0);
    AddValue(101, 0, 1, WholeRow);
    grid->addWidget(new QLabel("Objective points:", this), 1, 0);
    AddValue(102, 1, 1, WholeRow);
    // The two boxes serve as headings only: the figures under them belong to the dialog's own
    // grid, in columns 0 to 2 for side 0 and 3 to 5 for side 1.
    auto* first = new QGroupBox(QString::fromLatin1(SideName(0)) + " Losses", this);
    first->setObjectName("103");
    auto* second = new QGroupBox(QString::fromLatin1(SideName(1)) + " Losses", this);
    second->setObjectName("112");
    grid->addWidget(first, 2, 0, 1, 3);
    grid->addWidget(second, 2, 3, 1, 3);
    int row = 3;
    for (const LossRow& loss : LossRows) {
        // Without leaders the row is left out and the row counter is not advanced, so the level
        // lines follow Supply without a gap.
        if (!leaders && loss.side0[0] == 107) {
            continue;
        }
        grid->addWidget(new QLabel(loss.title, this), row, 0);
        AddValue(loss.side0[0], row, 1);
        AddValue(loss.side0[1], row, 2);
        grid->addWidget(new QLabel(loss.title, this), row, 3);
        AddValue(loss.side1[0], row, 4);
        AddValue(loss.side1[1], row, 5);
        ++row;
    }
    // The titles follow the order of VictoryTally::levels: level 2, "Minor Victory >=", gets
    // control 122 + 2 = 124.
    static constexpr const char* LevelTitles[] = {
        "Major Defeat <=", "Minor Defeat <=", "Minor Victory >=", "Major Victory >="};
    for (int level = 0; level < 4; ++level, ++row) {
        grid->addWidget(new QLabel(LevelTitles[level], this), row, 0);
        AddValue(122 + level, row, 1, WholeRow);
    }
    grid->addWidget(new QLabel("Total:", this), row, 0);
    AddValue(126, row++, 1, WholeRow);
    grid->addWidget(new QLabel("Result:", this), row, 0);
    AddValue(127, row++, 1, WholeRow);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* help = new QPushButton("Help", this);
    help->setObjectName("9");
    connect(help, &QPushButton::clicked, this, [] { OpenManual("user.pdf", "9.14"); });
    grid->addWidget(ok, row, 0);
    grid->addWidget(help, row, 4, 1, 2, Qt::AlignRight);
    // The four figure columns share the width alike.
    for (const int column : {1, 2, 4, 5}) {
        grid->setColumnStretch(column, 1);
    }
}

VictoryDialog::~VictoryDialog() = default;

// The object name, the control number in decimal, is how ControlText and OnInitDialog find the
// label again, so a number must not be used twice in the dialog.
QLabel* VictoryDialog::AddValue(int id, int row, int column, int columns)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::number(id));
    // A loss figure stands right-aligned in its column; a value of its own row spans the
    // rest of it, so that a long result does not widen the losses' columns.
    if (columns == 1) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    static_cast<QGridLayout*>(layout())->addWidget(label, row, column, 1, columns);
    return label;
}

// Labels are tried first, then group boxes, whose title counts as their text: 103 and 112 give the
// side headings. The buttons 1 and 9 are neither, so they yield an empty string.
QString VictoryDialog::ControlText(int id) const
{
    const auto* control = findChild<QLabel*>(QString::number(id));
    if (control) {
        return control->text();
    }
    const auto* box = findChild<QGroupBox*>(QString::number(id));
    return box ? box->title() : QString();
}

bool VictoryDialog::OnInitDialog()
{
    CSmartDialog::OnInitDialog();
    const VictoryTally tally = VictoryTally::Of(_engine);
    const Casualties& c = tally.casualties;
    // Rows run in the order of LossRows, with wagons under the title "Supply"; the first column
    // holds losses, the second points. The pointers refer to the local tally and must not outlive
    // this call.
    const SidePair* values[5][2] = {{&c.infantry, &c.infantryPoints},
                                    {&c.cavalry, &c.cavalryPoints},
                                    {&c.artillery, &c.artilleryPoints},
                                    {&c.wagons, &c.wagonPoints},
                                    {&c.leaders, &c.leaderPoints}};
    // A missing control is passed over, which lets the loop below handle the leader figures even
    // when the dialog was built without that row.
    const auto set = [this](int id, const QString& text) {
        if (auto* control = findChild<QLabel*>(QString::number(id))) {
            control->setText(text);
        }
    };
    // For kind 1 and part 1 the value is cavalryPoints: its side 0 figure goes to control 109, its
    // side 1 figure to 118.
    for (int kind = 0; kind < 5; ++kind) {
        for (int part = 0; part < 2; ++part) {
            set(LossRows[kind].side0[part], Number((*values[kind][part])[0]));
            set(LossRows[kind].side1[part], Number((*values[kind][part])[1]));
        }
    }
    // The first side may be side 1, while the loss columns stay fixed by side number; objective
    // points, total and outcome are all told from the first side's view.
    const char* firstName = SideName(tally.firstSide);
    set(101, QString::fromLatin1(firstName));
    set(102, Number(tally.objectivePoints));
    for (int level = 0; level < 4; ++level) {
        set(122 + level, Number(tally.levels[level]));
    }
    set(126, Number(tally.total));
    set(127, QString::fromLatin1(VictoryOutcomeText(tally.outcome, firstName).c_str()));
    return true;
}
