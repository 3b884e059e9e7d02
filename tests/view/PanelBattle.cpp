// The panel tests' battle, map view fake and pictures.
#include "PanelBattle.h"

// Supplies the panel tests with a picture folder written once per run, ready panels and box texts
// in an easily compared form.
const TempHome& PanelHome()
{
    static const TempHome home;
    // The comma expression makes a static initialiser of a void call, so the pictures are written
    // on the first use alone.
    static const bool written = (panelpictures::Write(home.Path().string()), true);
    (void)written;
    return home;
}

BoxFrame PanelBattle::Frame(QPoint origin) { return {origin, {190, 128}, {128, 128}, {98, 20}}; }

std::unique_ptr<HexInfo> PanelBattle::Panel(HexInfoPosition position, int w, int h)
{
    auto panel = std::make_unique<HexInfo>(engine, view);
    panel->SetPosition(position);
    panel->resize(w + 4, h + 4);
    panel->show();
    ProcessViewEvents();
    return panel;
}

std::vector<RowText> Rows(const BoxContents& box, int top, int h)
{
    std::vector<RowText> rows;
    // With top 10 and h 20, a text at y 50 is in row 2; right-aligned text counts as column 1.
    for (const PanelText& text : box.texts)
        rows.emplace_back((text.rect.top() - top) / h, (text.align & Qt::AlignRight) ? 1 : 0, text.text);
    return rows;
}

std::vector<std::string> Texts(const BoxContents& box)
{
    std::vector<std::string> texts;
    for (const PanelText& text : box.texts)
        texts.push_back(text.text);
    return texts;
}
