// Writing a file so that a failure never destroys the earlier file of the same name: the
// text goes to a temporary file beside it, which replaces it only when complete.
#pragma once

#include <functional>
#include <ostream>
#include <string>

// Writes through write (which answers whether it wrote everything) to a temporary file of a
// name of its own beside path ("NAME.tmp-XXXXXX", made exclusively, never through a link),
// syncs it to the disk and renames it over path, keeping the permissions, owner and group of
// the file it replaces (where the group cannot be kept, its permissions are dropped). A file
// with other names (hard links) is written through in place once the whole text is safely on
// the disk beside it, so that every name sees the save, as every link does. A path that is a
// link is written through to the file the link names; a
// read-only file, a folder or another kind of file at path is refused. On failure the
// temporary file is removed, an earlier file at path is untouched, error tells what went
// wrong and the answer is false. Temporary files of saves of the same name that were killed
// are removed by the next save. The stream carries the classic "C" locale.
bool WriteFileSafely(const std::string& path, const std::function<bool(std::ostream&)>& write, std::string& error);

// The steps of a save that a test can make fail, as the system would (a folder where no file
// may be made, a rename refused), also where the superuser runs the tests.
enum class SafeWriteStep {
    Create, // making the temporary file
    Rename, // putting it in place of the target
};
// Answers the error number a step fails with, 0 to carry it out.
using SafeWriteFailure = std::function<int(SafeWriteStep)>;
// Makes failure decide every step from now on (an empty one restores the system's answers);
// answers the one it replaces.
SafeWriteFailure InstallSafeWriteFailure(SafeWriteFailure failure);
