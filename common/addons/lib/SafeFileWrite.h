// Writing a file so that a failure never destroys the earlier file of the same name: the
// text goes to a temporary file beside it, which replaces it only when complete.
#pragma once

#include <functional>
#include <ostream>
#include <string>

// Writes through write (which answers whether it wrote everything) to path + ".tmp" in the
// folder of path, checks the stream, then renames the temporary file to path. On failure
// the temporary file is removed, an earlier file at path is untouched, error tells what
// went wrong and the answer is false. The stream carries the classic "C" locale.
bool WriteFileSafely(const std::string& path, const std::function<bool(std::ostream&)>& write, std::string& error);
