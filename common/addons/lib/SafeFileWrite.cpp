// The temporary-file-and-rename write that keeps the earlier file when a write fails.
#include "SafeFileWrite.h"

#include <filesystem>
#include <fstream>
#include <locale>
#include <system_error>

namespace {

void RemoveQuietly(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

bool WriteFileSafely(const std::string& path, const std::function<bool(std::ostream&)>& write, std::string& error)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = path + ": the temporary file " + temporary + " cannot be created";
            return false;
        }
        out.imbue(std::locale::classic());
        const bool written = write(out);
        out.flush();
        out.close();
        if (!written || out.fail()) {
            RemoveQuietly(temporary);
            error = path + ": the file could not be written completely (is the disk full?); the earlier file is kept";
            return false;
        }
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        RemoveQuietly(temporary);
        error = path + ": the file cannot be replaced: " + renameError.message() + "; the earlier file is kept";
        return false;
    }
    error.clear();
    return true;
}
