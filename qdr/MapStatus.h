// The main window's status bar: a text pane (messages, the battle's status
// text, the command prompts) with the control indicator of the multi-player
// modes at its right end, and a pane with the hot spot's coordinates.
#pragma once

#include <QImage>
#include <QLabel>
#include <QStatusBar>

class MapStatus : public QStatusBar {
    Q_OBJECT
public:
    // The control indicator's states.
    enum Indicator {
        NoIndicator = 0,   // single player
        LocalControl = 1,  // the local player commands
        LocalExpired = 2,  // turn time expired under local control
        RemoteExpired = 3, // turn time expired under remote control
        RemoteControl = 4, // the other player commands
    };
    static constexpr int CoordinatesWidth = 50;
    static constexpr int IndicatorSize = 32;

    explicit MapStatus(QWidget* parent = nullptr);

    // The 2D symbol atlas whose cells picture the indicator; a null image draws
    // none.
    void SetSymbolAtlas(const QImage& atlas) { _atlas = atlas; }
    void SetIndicator(int state);
    int IndicatorState() const { return _indicator; }
    void ShowCoordinates(int x, int y);
    // Pane 0.
    void SetText(const QString& text);
    // A refusal or error: closing the menu that ran the command does not hide it, and
    // it stands in for "Ready" until the next status text.
    void ShowRefusal(const QString& text);
    QString Text() const;
    QString CoordinatesText() const;

    // The atlas cell of an indicator state; -1 for none.
    static int IndicatorCell(int state);

private:
    class TextPane;

    int _indicator = NoIndicator;
    QImage _atlas;
    TextPane* _text;
    QLabel* _coordinates;
    QString _refusal;
    bool _promptHeld = false;
};
