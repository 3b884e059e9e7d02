// What the transport writes to the log about the connections it refused: an address's first
// refusal in full, then at most one line a minute on how many more there were and why, so that
// a flood of connections or of wrong passwords costs the log a few lines. Plain C++ over a clock
// the caller gives (milliseconds).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class RefusalLog {
public:
    using Clock = std::int64_t;
    // Addresses beyond the limit share one summary.
    static constexpr const char* OtherAddresses = "other addresses";

    explicit RefusalLog(Clock windowMs = 60000, std::size_t addresses = 64) : _windowMs(windowMs), _limit(addresses) {}

    // The line to log now for one refusal, or nothing when it only counts.
    std::optional<std::string> Note(const std::string& address, const std::string& why, Clock now);
    // The summaries of the addresses whose minute is over.
    std::vector<std::string> Due(Clock now);
    // Every summary still open (when the session ends).
    std::vector<std::string> Flush(Clock now);

private:
    struct Window {
        Clock opened = 0;
        std::map<std::string, int> counts; // refusals after the first, by reason
    };
    static std::string Summary(const std::string& address, const Window& window, Clock spanMs);

    Clock _windowMs;
    std::size_t _limit;
    std::map<std::string, Window> _windows;
};
