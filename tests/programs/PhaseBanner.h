// What a player reads off the phase banner: the picture's cell of the phase and side to move,
// and the turn and last turn written below it. The banner on the screen is compared with
// references drawn as the game draws them, from the game's own "Screens/phasebox.bmp" and
// the application's font; a QGuiApplication must exist while the banner is read.
#pragma once

#include <QImage>
#include <QPoint>

#include <filesystem>
#include <optional>
#include <ostream>

class PhaseBanner {
public:
    // The banner's size and the centres of its two numbers, as the game draws them.
    static constexpr int Width = 266;
    static constexpr int Height = 137;
    static constexpr int TurnCentre = 44;
    static constexpr int LastTurnCentre = 78;
    static constexpr int NumberTop = 115;

    struct Reading {
        QPoint cell;  // the cell of the banner picture: column and row
        int turn;     // the turn, from 1
        int lastTurn; // the battle's last turn
        bool operator==(const Reading&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Reading& reading)
        {
            return out << "cell " << reading.cell.x() << "," << reading.cell.y() << ", turn " << reading.turn << " of "
                       << reading.lastTurn;
        }
    };

    explicit PhaseBanner(const std::filesystem::path& phaseBox);

    // The banner's picture as the game draws it.
    QImage Drawn(const Reading& reading) const;
    // What a banner on the screen shows; nothing when it is not (yet) one of the picture's
    // cells with two numbers of at most two digits below.
    std::optional<Reading> Read(const QImage& shown) const;

private:
    std::optional<QPoint> CellOf(const QImage& shown) const;
    std::optional<int> NumberAt(const QImage& shown, QPoint cell, int centre) const;
    QImage Cell(QPoint cell) const;
    void DrawNumber(QImage& banner, int centre, int number) const;

    QImage _box;
};
