// The main window's toolbar: built from the table of its type and category on
// the pictures the game's home holds, one toolbar row per wrapped row, each
// button running its command through the registry.
#include "ApplWindow.h"

#include "Auxiliary.h"
#include "DibImage.h"
#include "Logging.h"
#include "OptionalRule.h"
#include "ToolBarLayout.h"
#include "XCDib.h"
#include "XCDrawnToolBar.h"

#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace {

// The strip of a toolbar; a null image where the picture is missing.
QImage LoadStrip(int bitmapId)
{
    const std::string name = ToolBarStripFile(bitmapId);
    const std::string path = _GameHomeDirectory.empty() ? name : FindGameFile(_GameHomeDirectory, name);
    if (!std::filesystem::is_regular_file(path)) {
        return {};
    }
    return DibToImage(XCDib(path.c_str()));
}

// The cells of the buttons first .. first + count - 1 of a strip, its rows kept.
QImage StripCells(const QImage& strip, int cell, int first, int count)
{
    if (strip.isNull()) {
        return QImage(std::max(count, 1) * cell, 2 * cell, QImage::Format_RGB32);
    }
    return strip.copy(first * cell, 0, count * cell, strip.height());
}

// The button shows the command's state, prompt and tool tip, and is greyed while
// there is no such command.
void BindButton(QToolButton& button, QAction* action)
{
    button.setEnabled(action != nullptr && action->isEnabled());
    if (action == nullptr) {
        return;
    }
    button.setToolTip(action->toolTip());
    button.setStatusTip(action->statusTip());
    button.setCheckable(action->isCheckable());
    button.setChecked(action->isChecked());
    const auto follow = [&button, action] {
        button.setEnabled(action->isEnabled());
        button.setCheckable(action->isCheckable());
        button.setChecked(action->isChecked());
    };
    QObject::connect(action, &QAction::changed, &button, follow);
    // A click toggles the button itself; the command decides what it shows.
    QObject::connect(&button, &QToolButton::clicked, &button, follow);
}

} // namespace

unsigned ApplWindow::NextCommandId() const
{
    return (_engine->_rules & OptionalRule::ManualDefensiveFire) != 0 ? NextTurnPhase : NextTurn;
}

std::vector<unsigned> ApplWindow::ToolBarEntriesInEffect() const
{
    const ToolBarEntries table = ToolBarEntriesFor(_toolBarType, _toolBarCategory);
    std::vector<unsigned> entries(table.begin(), table.end());
    for (unsigned& id : entries) {
        if (id == NextTurnPhase || id == NextTurn) {
            id = NextCommandId();
        }
    }
    return entries;
}

std::vector<std::pair<unsigned, const QAction*>> ApplWindow::ToolBarBindings() const
{
    std::vector<std::pair<unsigned, const QAction*>> bindings;
    for (const unsigned id : ToolBarEntriesInEffect()) {
        bindings.emplace_back(id, id == 0 ? nullptr : _commands->Action(id));
    }
    return bindings;
}

WrapContext ApplWindow::ToolBarWrapContext(int clientWidth) const
{
    const QScreen* shown = screen();
    return {_toolBarType, _toolBarCategory, clientWidth, isMaximized(), shown ? shown->geometry().width() : 1920};
}

int ApplWindow::ToolBarOverhead(bool drawn) const
{
    // What a toolbar row of this window adds around its entries: measured on a
    // row of one.
    const std::unique_ptr<QToolBar> probe = std::make_unique<QToolBar>(const_cast<ApplWindow*>(this));
    probe->hide();
    if (drawn) {
        probe->setContentsMargins(1, 1, 1, 1);
    }
    auto* entry = new QWidget(probe.get());
    entry->setFixedSize(100, 10);
    probe->addWidget(entry);
    return probe->sizeHint().width() - 100;
}

std::vector<int> ApplWindow::ToolBarWrap(int clientWidth) const
{
    const WrapContext context = ToolBarWrapContext(clientWidth);
    const bool drawn = _toolBarType != ToolBarNone && _toolBarCategory != ToolBarStaticAll;
    const int buttonWidth = drawn ? ToolBarCellSize(_toolBarType) : StaticToolBarSizes(_toolBarType).buttonWidth;
    // The rule measures each entry as the toolbar lays it out: with the style's
    // spacing, and a separator as wide as the toolbar draws it.
    const int spacing = style()->pixelMetric(QStyle::PM_ToolBarItemSpacing);
    const int separator =
        drawn ? XCDrawnToolBar::SeparatorWidth : style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent);
    const int margins = ToolBarOverhead(drawn);
    std::vector<ToolBarItem> items;
    for (const unsigned id : ToolBarEntriesInEffect()) {
        items.push_back(id == 0 ? ToolBarItem{true, separator + spacing} : ToolBarItem{false, buttonWidth + spacing});
    }
    WrapContext measured = context;
    measured.clientWidth = clientWidth - margins;
    // Fixed row ends may still leave a row too wide for a narrow screen: it wraps
    // again where it must.
    return FitRows(WrapPositions(measured, items), items, measured.clientWidth);
}

void ApplWindow::CreateToolBar()
{
    const std::vector<unsigned> entries = ToolBarEntriesInEffect();
    _toolBarButtonWidth = _toolBarType == ToolBarNone ? 0 : StaticToolBarSizes(_toolBarType).buttonWidth;
    const QImage strip = LoadStrip(ToolBarBitmapId(_toolBarType, _toolBarCategory));
    _toolBarRowEnds = ToolBarWrap(width());
    std::size_t start = 0;
    int firstCell = 0;
    for (std::size_t row = 0; start < entries.size(); ++row) {
        std::size_t end = entries.size();
        if (row < _toolBarRowEnds.size()) {
            end = static_cast<std::size_t>(_toolBarRowEnds[row]) + 1;
        }
        const std::vector<unsigned> ids(entries.begin() + static_cast<long>(start),
                                        entries.begin() + static_cast<long>(end));
        QToolBar* bar = _toolBarType != ToolBarNone && _toolBarCategory != ToolBarStaticAll
                            ? MakeDrawnRow(ids, strip, firstCell)
                            : MakePlainRow(ids, strip, firstCell);
        bar->setObjectName(row == 0 ? QStringLiteral("ToolBar") : QStringLiteral("ToolBar%1").arg(row + 1));
        bar->setMovable(false);
        bar->setFloatable(false);
        if (row > 0) {
            addToolBarBreak(Qt::TopToolBarArea);
        }
        addToolBar(Qt::TopToolBarArea, bar);
        _toolBarRows.push_back(bar);
        firstCell += static_cast<int>(std::count_if(ids.begin(), ids.end(), [](unsigned id) { return id != 0; }));
        start = end;
    }
    _toolBar = _toolBarRows.empty() ? nullptr : _toolBarRows.front();
    _toolBarBindings = ToolBarBindings();
    for (const auto& [id, action] : _toolBarBindings) {
        if (id != 0 && action == nullptr) {
            logit(LogErrorAndEngine, false, SeverityError, 1034, __FILE__, __LINE__, __func__,
                  "toolbar button %u of toolbar type %d, category %d has no command", id, _toolBarType,
                  _toolBarCategory);
        }
    }
}

QToolBar* ApplWindow::MakeDrawnRow(const std::vector<unsigned>& ids, const QImage& strip, int firstCell)
{
    const int cell = ToolBarCellSize(_toolBarType);
    const int buttons = static_cast<int>(std::count_if(ids.begin(), ids.end(), [](unsigned id) { return id != 0; }));
    auto* bar = new XCDrawnToolBar(StripCells(strip, cell, firstCell, buttons), nullptr, this);
    bar->setContentsMargins(1, 1, 1, 1);
    bar->SetButtons(ids.data(), static_cast<int>(ids.size()));
    // The bar holds one widget per entry, in order; a category tab's three buttons
    // all show and run its one command.
    const QList<QAction*> widgets = bar->actions();
    for (qsizetype i = 0; i < widgets.size() && i < static_cast<qsizetype>(ids.size()); ++i) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(widgets[i]));
        if (button != nullptr && ids[static_cast<std::size_t>(i)] != 0) {
            BindButton(*button, _commands->Action(ids[static_cast<std::size_t>(i)]));
        }
    }
    connect(bar, &XCDrawnToolBar::ButtonClicked, this, [this](unsigned id) { _commands->Run(id); });
    return bar;
}

QToolBar* ApplWindow::MakePlainRow(const std::vector<unsigned>& ids, const QImage& strip, int firstCell)
{
    auto* bar = new QToolBar(this);
    const ToolBarSizes sizes = StaticToolBarSizes(_toolBarType);
    bar->setIconSize(QSize(sizes.image, sizes.image));
    int cell = firstCell;
    for (const unsigned id : ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = _commands->Action(id);
        if (action == nullptr) {
            // A button without a command (logged when the toolbar was built) keeps its
            // place, greyed.
            action = new QAction(bar);
            action->setEnabled(false);
        }
        if (!strip.isNull()) {
            action->setIcon(QIcon(QPixmap::fromImage(strip.copy(cell * sizes.image, 0, sizes.image, sizes.image))));
            // The menus share the command's action and show text only.
            action->setIconVisibleInMenu(false);
        }
        bar->addAction(action);
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setFixedSize(sizes.buttonWidth, sizes.buttonHeight);
        }
        ++cell;
    }
    return bar;
}

void ApplWindow::DestroyToolBar()
{
    for (std::size_t row = 0; row < _toolBarRows.size(); ++row) {
        QToolBar* bar = _toolBarRows[row];
        if (row > 0) {
            removeToolBarBreak(bar);
        }
        removeToolBar(bar);
        // A button of the bar may be running the command that rebuilds the toolbar.
        bar->deleteLater();
    }
    _toolBarRows.clear();
    _toolBar = nullptr;
    _toolBarBindings.clear();
}

void ApplWindow::WrapToolBar(int clientWidth)
{
    // Before the window's creation has built the toolbar there is nothing to wrap.
    if (!_toolBarRows.empty() && ToolBarWrap(clientWidth) != _toolBarRowEnds) {
        DestroyToolBar();
        CreateToolBar();
    }
}

void ApplWindow::SetToolBarType(int type)
{
    DestroyToolBar();
    _toolBarType = type;
    CreateToolBar();
    LayOut();
}

void ApplWindow::SetToolBarCategory(int category)
{
    DestroyToolBar();
    _toolBarCategory = category;
    CreateToolBar();
    LayOut();
}

void ApplWindow::resizeEvent(QResizeEvent* event)
{
    WrapToolBar(event->size().width());
    XCWindow::resizeEvent(event);
}
