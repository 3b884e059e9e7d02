// The opaque runs of a sheet, found once and kept for every view that draws from it.
#include "OpaqueRuns.h"

#include <map>
#include <mutex>

namespace {

// Whether drawing the sheet over a picture leaves each pixel either as it was or as the
// sheet's own.
bool HasOnlyClearAndOpaquePixels(const QImage& sheet)
{
    if (sheet.isNull() || sheet.format() != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    for (int y = 0; y < sheet.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if ((alpha != 0 && alpha != 255) || (alpha == 0 && line[x] != 0)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::shared_ptr<const OpaqueRuns> OpaqueRuns::Of(const QImage& sheet)
{
    // Keyed by the picture's identity: the views share each sheet they load.
    static std::mutex guard;
    static std::map<qint64, std::shared_ptr<const OpaqueRuns>> found;
    const std::lock_guard lock(guard);
    if (const auto it = found.find(sheet.cacheKey()); it != found.end()) {
        return it->second;
    }
    auto runs = HasOnlyClearAndOpaquePixels(sheet) ? std::make_shared<const OpaqueRuns>(sheet) : nullptr;
    // Speckled pictures, such as trees, the painter draws faster by its blocks of pixels.
    if (runs != nullptr && runs->MeanRunLength() < ShortestMeanRun) {
        runs = nullptr;
    }
    found.emplace(sheet.cacheKey(), runs);
    return runs;
}

double OpaqueRuns::MeanRunLength() const
{
    long long pixels = 0;
    for (const Run& run : _runs) {
        pixels += run.end - run.begin;
    }
    return _runs.empty() ? 0.0 : static_cast<double>(pixels) / static_cast<double>(_runs.size());
}

OpaqueRuns::OpaqueRuns(const QImage& sheet)
{
    _rowStarts.reserve(static_cast<std::size_t>(sheet.height()) + 1);
    for (int y = 0; y < sheet.height(); ++y) {
        _rowStarts.push_back(static_cast<int>(_runs.size()));
        const auto* line = reinterpret_cast<const QRgb*>(sheet.constScanLine(y));
        for (int x = 0; x < sheet.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < sheet.width() && qAlpha(line[x]) != 0) {
                ++x;
            }
            _runs.push_back({begin, x});
        }
    }
    _rowStarts.push_back(static_cast<int>(_runs.size()));
    _blocksPerRow = static_cast<std::size_t>((sheet.width() + BlockWidth - 1) / BlockWidth);
    _blockStarts.reserve(_blocksPerRow * static_cast<std::size_t>(sheet.height()));
    for (int y = 0; y < sheet.height(); ++y) {
        int i = _rowStarts[static_cast<std::size_t>(y)];
        for (int x = 0; x < sheet.width(); x += BlockWidth) {
            while (i < _rowStarts[static_cast<std::size_t>(y) + 1] && _runs[static_cast<std::size_t>(i)].end <= x) {
                ++i;
            }
            _blockStarts.push_back(i);
        }
    }
}
