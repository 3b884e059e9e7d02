// The opaque runs of each row of a key-coloured sheet, so that a cell of it can be copied
// run by run, its clear pixels never touched.
#pragma once

#include <QImage>

#include <memory>
#include <span>
#include <vector>

class OpaqueRuns {
public:
    // A run of opaque pixels of one row: columns begin to end, end excluded.
    struct Run {
        int begin;
        int end;
    };

    // Copying runs pays where they are at least this long on average.
    static constexpr double ShortestMeanRun = 6.0;

    // The runs of a premultiplied sheet each of whose pixels is wholly clear or wholly
    // opaque, made once for each sheet of the run; null for any other sheet, which only the
    // painter itself draws alike, and for one of runs too short to pay.
    static std::shared_ptr<const OpaqueRuns> Of(const QImage& sheet);

    explicit OpaqueRuns(const QImage& sheet);
    // The opaque pixels of a run, on average over the sheet.
    double MeanRunLength() const;
    // The runs of a row, left to right, from the first that reaches past column x, a column
    // of the sheet.
    std::span<const Run> RowFrom(int y, int x) const
    {
        const auto end = static_cast<std::size_t>(_rowStarts[static_cast<std::size_t>(y) + 1]);
        auto i = static_cast<std::size_t>(
            _blockStarts[static_cast<std::size_t>(y) * _blocksPerRow + static_cast<std::size_t>(x / BlockWidth)]);
        while (i < end && _runs[i].end <= x) {
            ++i;
        }
        return std::span<const Run>(_runs).subspan(i, end - i);
    }

private:
    std::vector<Run> _runs;
    static constexpr int BlockWidth = 16;
    // Where each row's runs start in _runs, and after the last row the end.
    std::vector<int> _rowStarts;
    // For each row and block of BlockWidth columns, the first run of the row that reaches
    // past the block's first column: a cell's runs are found without a search.
    std::vector<int> _blockStarts;
    std::size_t _blocksPerRow = 0;
};
