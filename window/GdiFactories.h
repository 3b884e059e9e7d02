// Factories of the drawing objects and child controls the windows make: fonts by the
// classic logical-font values, pens, palettes of DIBs, buttons, check boxes, radio buttons
// and edit fields.
#pragma once

#include "XCDib.h"
#include "XCPalette.h"

#include <QAbstractButton>
#include <QFont>
#include <QLineEdit>
#include <QPen>
#include <QString>
#include <QWidget>

// The face that stands in for a face the program names: the metric-compatible Liberation
// faces for Arial, Arial Narrow, Times New Roman and Courier New, and Liberation Sans for
// the dialog face MS Sans Serif; any other face as it is.
QString FontFaceFor(const QString& face);

// A font from logical-font values: a negative height is the character height in pixels, a
// positive one the cell height, 0 the default; weight 0 is normal, else 100..900; the low
// bits of pitchAndFamily ask for a fixed pitch (1), its high four bits give the family
// (roman, swiss, modern, script, decorative); quality 3 turns antialiasing off. Width,
// escapement, orientation, character set and the precisions have no counterpart here.
QFont* NewFont(const char* face, int height, int width, int escapement, int orientation, int weight, int pitchAndFamily,
               bool italic, bool underline, bool strikeOut, int charSet, int outPrecision, int clipPrecision,
               int quality);

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none. Width 0 is one pixel.
enum PenStyle : int { PenSolid = 0, PenDash = 1, PenDot = 2, PenDashDot = 3, PenDashDotDot = 4, PenNull = 5 };
QPen* NewPen(int style, int width, const QColor& colour);

// The palette of a DIB's colour table (as many entries as its colours-used field, or
// the table size of its bit count when that is 0), each with the flags byte; empty for a
// DIB without a table.
XCPalette* NewPalette(const XCDib& dib, std::uint8_t flags);

// Button styles: the low four bits choose the kind.
enum ButtonStyle : unsigned {
    ButtonPush = 0x0,         // push button
    ButtonDefPush = 0x1,      // default push button
    ButtonCheckBox = 0x2,     // check box
    ButtonAutoCheckBox = 0x3, // check box
    ButtonRadio = 0x4,        // radio button
    Button3State = 0x5,       // three-state check box
    ButtonAuto3State = 0x6,   // three-state check box
    ButtonAutoRadio = 0x9,    // radio button
};
// Edit styles.
enum EditStyle : unsigned {
    EditCentre = 0x1,     // text centred
    EditRight = 0x2,      // text right-aligned
    EditPassword = 0x20,  // characters hidden
    EditReadOnly = 0x800, // not editable
    EditNumber = 0x2000,  // digits only
};
// A window style every child may carry.
inline constexpr unsigned StyleDisabled = 0x08000000;

// The control id a factory gave a control (the "controlId" property); 0 for none.
int ControlId(const QWidget* control);

// Visible child controls with an empty rectangle and an empty caption.
QAbstractButton* NewButton(QWidget* parent, int id, unsigned style);
QAbstractButton* NewCheckBox(QWidget* parent, int id);
QAbstractButton* NewRadioButton(QWidget* parent, int id);
QLineEdit* NewEdit(QWidget* parent, int id, unsigned style);
// Makes the window a visible child of parent with an empty rectangle and an empty title.
void CreateChild(QWidget* window, QWidget* parent, unsigned style);
