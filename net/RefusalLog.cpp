// The refusals' first lines and their summaries.
#include "RefusalLog.h"

// Keeps one window per address. Note returns a line for the refusal that opens a window and counts
// later ones by reason; Due and Flush turn counted windows into summaries and drop them, so the
// next refusal opens a new window. Note never closes a window, so the caller must keep calling Due
// with the same clock.
std::optional<std::string> RefusalLog::Note(const std::string& address, const std::string& why, Clock now)
{
    const bool known = _windows.contains(address);
    // With a limit of 64, a new address arriving at a full map uses the shared entry, so the map
    // never exceeds 65.
    const std::string& key = known || _windows.size() < _limit ? address : std::string(OtherAddresses);
    const auto [window, opened] = _windows.try_emplace(key);
    if (opened) {
        window->second.opened = now;
        return "refused " + address + ": " + why;
    }
    ++window->second.counts[why];
    return std::nullopt;
}

std::string RefusalLog::Summary(const std::string& address, const Window& window, Clock spanMs)
{
    int total = 0;
    std::string reasons;
    for (const auto& [why, count] : window.counts) {
        total += count;
        reasons += (reasons.empty() ? "" : ", ") + why + " " + std::to_string(count);
    }
    // Rounds up to whole seconds: 60001 ms gives 61.
    return "refused " + address + " " + std::to_string(total) + " more times in " +
           std::to_string((spanMs + 999) / 1000) + " s: " + reasons;
}

std::vector<std::string> RefusalLog::Due(Clock now)
{
    std::vector<std::string> lines;
    for (auto window = _windows.begin(); window != _windows.end();) {
        if (now - window->second.opened < _windowMs) {
            ++window;
            continue;
        }
        if (!window->second.counts.empty())
            lines.push_back(Summary(window->first, window->second, now - window->second.opened));
        window = _windows.erase(window);
    }
    return lines;
}

std::vector<std::string> RefusalLog::Flush(Clock now)
{
    std::vector<std::string> lines;
    for (const auto& [address, window] : _windows)
        if (!window.counts.empty())
            lines.push_back(Summary(address, window, now - window.opened));
    _windows.clear();
    return lines;
}
