// Fonts from logical-font values (on the Liberation faces), pens, DIB palettes and the
// child controls the factories make.
#include "GdiFactories.h"

#include "TestApplication.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Turns Windows-style faces, weights, pen styles and style bits into Qt objects through the
// factories and reads the results back with Qt's own getters. Fonts, pens and palettes go into a
// unique_ptr because the caller has to delete them, while controls belong to the parent widget on
// the test's stack and go with it. Tests that look up installed fonts or make widgets call
// TestApplication first, since Qt needs its application object for both.
TEST(GdiFactories, NamedFacesGetTheirStandIns)
{
    // The two spellings of Arial pin a lookup that ignores case, and the last row pins a face that
    // keeps its own name.
    const std::pair<const char*, const char*> faces[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"MS Sans Serif", "Liberation Sans"},
        {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const auto& [face, standIn] : faces)
        EXPECT_EQ(FontFaceFor(face).toStdString(), standIn) << face;
}

TEST(GdiFactories, FontsOfTheNamedFacesAreInstalled)
{
    TestApplication();
    for (const char* face : {"Arial", "Times New Roman", "MS Sans Serif"}) {
        // A negative height gives its magnitude as the pixel size, here 14, and weight 700 must
        // come out bold.
        const std::unique_ptr<QFont> font(NewFont(face, -14, 0, 0, 0, 700, 0x22, true, false, false, 0, 0, 0, 0));
        // QFontInfo describes the font Qt really matched, not the one asked for, so a missing
        // family shows up here.
        const QFontInfo shown(*font);
        EXPECT_EQ(shown.family(), FontFaceFor(face)) << face << " (is fonts-liberation installed?)";
        EXPECT_EQ(shown.pixelSize(), 14) << face;
        EXPECT_TRUE(shown.bold()) << face;
        EXPECT_TRUE(shown.italic()) << face;
    }
}

TEST(GdiFactories, FontTakesTheLogicalValues)
{
    // A positive height is taken as pixels too, and weight 0 means the normal weight.
    const std::unique_ptr<QFont> plain(NewFont("Arial", 20, 0, 0, 0, 0, 0x31, false, true, true, 0, 0, 0, 3));
    EXPECT_EQ(plain->pixelSize(), 20);
    EXPECT_EQ(plain->weight(), QFont::Normal);
    EXPECT_TRUE(plain->underline());
    EXPECT_TRUE(plain->strikeOut());
    EXPECT_FALSE(plain->italic());
    EXPECT_TRUE(plain->fixedPitch());
    EXPECT_EQ(plain->styleHint(), QFont::TypeWriter);
    // The strategy is a set of flags, so only the bit of interest is compared.
    EXPECT_EQ(plain->styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);

    const std::unique_ptr<QFont> light(
        NewFont("Times New Roman", 0, 0, 0, 0, 300, 0x12, false, false, false, 0, 0, 0, 4));
    EXPECT_EQ(light->weight(), QFont::Light);
    EXPECT_FALSE(light->fixedPitch());
    EXPECT_EQ(light->styleHint(), QFont::Serif);
}

TEST(GdiFactories, PenStylesWidthsAndColours)
{
    const std::pair<int, Qt::PenStyle> styles[] = {{PenSolid, Qt::SolidLine},
                                                   {PenDash, Qt::DashLine},
                                                   {PenDot, Qt::DotLine},
                                                   {PenDashDot, Qt::DashDotLine},
                                                   {PenDashDotDot, Qt::DashDotDotLine},
                                                   {PenNull, Qt::NoPen}};
    for (const auto& [style, qtStyle] : styles) {
        const std::unique_ptr<QPen> pen(NewPen(style, 3, QColor(10, 20, 30)));
        EXPECT_EQ(pen->style(), qtStyle) << style;
        EXPECT_EQ(pen->width(), 3);
        EXPECT_EQ(pen->color(), QColor(10, 20, 30));
    }
    // A Qt pen of width 0 is cosmetic: it stays one pixel wide under any painter scaling.
    const std::unique_ptr<QPen> thin(NewPen(PenSolid, 0, Qt::red));
    EXPECT_TRUE(thin->isCosmetic());
}

TEST(GdiFactories, PaletteOfTheColourTable)
{
    XCDib dib(2, 2, 3);
    // Table colours read as 0x00RRGGBB, so this one has red 0x10, green 0x20 and blue 0x30. Entry
    // 1 is left unset on purpose.
    dib.SetColour(0, 0x00102030);
    dib.SetColour(2, 0x00FFEEDD);
    const std::unique_ptr<XCPalette> palette(NewPalette(dib, 0x04));
    // The checks below index up to entry 2, so a wrong size has to stop the test here.
    ASSERT_EQ(palette->size(), 3u);
    EXPECT_EQ((*palette)[0].red, 0x10);
    EXPECT_EQ((*palette)[0].green, 0x20);
    EXPECT_EQ((*palette)[0].blue, 0x30);
    EXPECT_EQ((*palette)[2].blue, 0xDD);
    EXPECT_EQ((*palette)[1].flags, 0x04);
    // Without a colour table the result is an empty palette object, not null, and still has to be
    // deleted.
    EXPECT_TRUE(std::unique_ptr<XCPalette>(NewPalette(XCDib(2, 2, 0), 0))->empty());
}

TEST(GdiFactories, ButtonsByStyleAsVisibleEmptyChildren)
{
    TestApplication();
    QWidget parent;
    // Qt reports a child as visible only while its parent is shown.
    parent.show();
    struct Case {
        unsigned style;
        const char* kind;
    } const cases[] = {{ButtonPush, "QPushButton"},      {ButtonDefPush, "QPushButton"},
                       {ButtonCheckBox, "QCheckBox"},    {ButtonAutoCheckBox, "QCheckBox"},
                       {ButtonAuto3State, "QCheckBox"},  {ButtonRadio, "QRadioButton"},
                       {ButtonAutoRadio, "QRadioButton"}};
    for (const Case& c : cases) {
        // The id varies with the style, which shows that it comes from the argument.
        QAbstractButton* button = NewButton(&parent, 100 + static_cast<int>(c.style), c.style);
        // The class name pins the exact class, where a cast would accept a subclass too.
        EXPECT_STREQ(button->metaObject()->className(), c.kind) << c.style;
        EXPECT_EQ(ControlId(button), 100 + static_cast<int>(c.style));
        EXPECT_EQ(button->parentWidget(), &parent);
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_TRUE(button->geometry().isEmpty());
    }
    EXPECT_STREQ(NewCheckBox(&parent, 7)->metaObject()->className(), "QCheckBox");
    EXPECT_STREQ(NewRadioButton(&parent, 8)->metaObject()->className(), "QRadioButton");
    // The disabled bit travels in the same style word as the button kind.
    EXPECT_FALSE(NewButton(&parent, 9, ButtonPush | StyleDisabled)->isEnabled());
}

TEST(GdiFactories, EditFieldsByStyle)
{
    TestApplication();
    QWidget parent;
    QLineEdit* plain = NewEdit(&parent, 1, 0);
    EXPECT_EQ(ControlId(plain), 1);
    EXPECT_EQ(plain->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(plain->isReadOnly());
    QLineEdit* secret = NewEdit(&parent, 2, EditPassword | EditReadOnly | EditRight);
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(secret->isReadOnly());
    EXPECT_TRUE(secret->alignment() & Qt::AlignRight);
    QLineEdit* number = NewEdit(&parent, 3, EditNumber | EditCentre);
    EXPECT_TRUE(number->alignment() & Qt::AlignHCenter);
    // setText bypasses a line edit's validator, so "12a" does get in and hasAcceptableInput has to
    // reject it.
    number->setText("12a");
    EXPECT_FALSE(number->hasAcceptableInput());
    number->setText("125");
    EXPECT_TRUE(number->hasAcceptableInput());
}

TEST(GdiFactories, CreateChildMakesAVisibleUntitledChild)
{
    TestApplication();
    QWidget parent;
    parent.show();
    // The window starts with a title and a size so that the checks can show both being cleared.
    // The parent owns it from CreateChild on.
    auto* window = new QWidget;
    window->setWindowTitle("old");
    window->setGeometry(5, 5, 50, 50);
    CreateChild(window, &parent, 0);
    EXPECT_EQ(window->parentWidget(), &parent);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().isEmpty());
    EXPECT_TRUE(window->geometry().isEmpty());
}

} // namespace
