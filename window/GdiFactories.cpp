// Logical-font values, pen styles, DIB palettes and control styles turned into Qt objects.
#include "GdiFactories.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <map>

namespace {

// Builds Qt fonts, pens, palettes and child controls from integer style values. The control
// factories pass through MadeChild, which stores the id as a dynamic property for ControlId to
// read back, and then CreateChild, which clears rectangle and caption and shows the widget;
// kind-specific settings follow after that. Controls belong to their Qt parent, while fonts, pens
// and palettes come back as bare new objects that the caller has to delete.
const char* const ControlIdProperty = "controlId";

QFont::StyleHint HintOfFamily(int pitchAndFamily)
{
    // The mask drops the low pitch bits, so 0x22 is matched as 0x20 and gives SansSerif.
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return QFont::Serif;
    case 0x20: return QFont::SansSerif;
    case 0x30: return QFont::TypeWriter;
    case 0x40: return QFont::Cursive;
    case 0x50: return QFont::Decorative;
    default: return QFont::AnyStyle;
    }
}

Qt::PenStyle QtPenStyle(int style)
{
    switch (style) {
    case PenDash: return Qt::DashLine;
    case PenDot: return Qt::DotLine;
    case PenDashDot: return Qt::DashDotLine;
    case PenDashDotDot: return Qt::DashDotDotLine;
    case PenNull: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

template <typename Control> Control* MadeChild(Control* control, int id, unsigned style)
{
    control->setProperty(ControlIdProperty, id);
    CreateChild(control, control->parentWidget(), style);
    return control;
}

} // namespace

QString FontFaceFor(const QString& face)
{
    // The lookup lower-cases the name first, so a key added here must be lower case to be found.
    static const std::map<QString, QString> standIns = {
        {"arial", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
    };
    const auto found = standIns.find(face.trimmed().toLower());
    return found == standIns.end() ? face : found->second;
}

QFont* NewFont(const char* face, int height, int, int, int, int weight, int pitchAndFamily, bool italic, bool underline,
               bool strikeOut, int, int, int, int quality)
{
    auto* font = new QFont(FontFaceFor(QString::fromLatin1(face != nullptr ? face : "")));
    // setPixelSize needs a value above zero, so height 0 leaves the default size alone; -16
    // becomes 16 pixels.
    if (height != 0)
        font->setPixelSize(height < 0 ? -height : height);
    // Zero and negative weights mean normal; others are held to the range, so 50 becomes 100 and
    // 950 becomes 900.
    font->setWeight(weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font->setItalic(italic);
    font->setUnderline(underline);
    font->setStrikeOut(strikeOut);
    font->setFixedPitch((pitchAndFamily & 0x3) == 1);
    const QFont::StyleStrategy strategy = quality == 3 ? QFont::NoAntialias : QFont::PreferDefault;
    font->setStyleHint(HintOfFamily(pitchAndFamily), strategy);
    return font;
}

QPen* NewPen(int style, int width, const QColor& colour)
{
    auto* pen = new QPen(colour);
    pen->setStyle(QtPenStyle(style));
    pen->setWidth(std::max(0, width));
    return pen;
}

XCPalette* NewPalette(const XCDib& dib, std::uint8_t flags)
{
    auto* palette = new XCPalette;
    // The result here is an empty palette rather than null, so callers need no null check.
    if (dib.IsPaletteIndexed())
        return palette;
    for (int i = 0; i < dib.ColourCount(); ++i) {
        const std::uint32_t colour = dib.GetColour(i);
        // Each entry is unpacked from the top down, the casts keeping one byte: 0x00112233 gives
        // 0x11, 0x22, 0x33, then the flags.
        palette->push_back({static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                            static_cast<std::uint8_t>(colour), flags});
    }
    return palette;
}

// A missing property converts to 0, so an id of 0 cannot be told from no id.
int ControlId(const QWidget* control) { return control != nullptr ? control->property(ControlIdProperty).toInt() : 0; }

QAbstractButton* NewButton(QWidget* parent, int id, unsigned style)
{
    // Higher bits such as StyleDisabled are masked off here and handled in CreateChild: 0x08000003
    // still makes a check box. Values without a case become push buttons.
    switch (style & 0xF) {
    case ButtonCheckBox:
    case ButtonAutoCheckBox: return MadeChild(new QCheckBox(parent), id, style);
    case Button3State:
    case ButtonAuto3State: {
        auto* box = MadeChild(new QCheckBox(parent), id, style);
        box->setTristate(true);
        return box;
    }
    case ButtonRadio:
    case ButtonAutoRadio: return MadeChild(new QRadioButton(parent), id, style);
    default: {
        auto* button = MadeChild(new QPushButton(parent), id, style);
        button->setDefault((style & 0xF) == ButtonDefPush);
        return button;
    }
    }
}

QAbstractButton* NewCheckBox(QWidget* parent, int id) { return NewButton(parent, id, ButtonCheckBox); }

QAbstractButton* NewRadioButton(QWidget* parent, int id) { return NewButton(parent, id, ButtonRadio); }

QLineEdit* NewEdit(QWidget* parent, int id, unsigned style)
{
    auto* edit = MadeChild(new QLineEdit(parent), id, style);
    // Centring wins when both alignment bits are set.
    if (style & EditCentre)
        edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (style & EditRight)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (style & EditPassword)
        edit->setEchoMode(QLineEdit::Password);
    edit->setReadOnly((style & EditReadOnly) != 0);
    // The pattern also accepts empty text, so the field can be cleared. The edit is the
    // validator's parent and deletes it.
    if (style & EditNumber)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

void CreateChild(QWidget* window, QWidget* parent, unsigned style)
{
    window->setParent(parent);
    window->setGeometry(QRect());
    window->setWindowTitle(QString());
    if (auto* button = qobject_cast<QAbstractButton*>(window))
        button->setText(QString());
    window->setEnabled((style & StyleDisabled) == 0);
    // Changing a widget's parent hides it, and a child added to a visible parent stays hidden
    // until shown, so this comes last.
    window->show();
}
