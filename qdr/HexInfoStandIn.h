// The hex information panel's place holder until the panel is built: it stands
// where the panel stands and names the current hex.
#pragma once

#include "GameOptions.h"
#include "HexPos.h"

#include <QWidget>

class HexInfoStandIn : public QWidget {
    Q_OBJECT
public:
    explicit HexInfoStandIn(QWidget* parent = nullptr);

    void SetPosition(HexInfoPosition position) { _position = position; }
    HexInfoPosition Position() const { return _position; }
    void SetHex(HexPos hex);
    void Repaint() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HexInfoPosition _position = HexInfoLeft;
    HexPos _hex{-1, -1};
};

// The panel of the main window.
using HexInfoPanel = HexInfoStandIn;
