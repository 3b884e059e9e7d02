// Edit stamps.
#include "EditStamp.h"

#include <atomic>

// Hands out era numbers from one atomic counter, starting at 1, so that none equals the default
// mark's 0.
std::uint64_t EditStamp::NextEra() noexcept
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
