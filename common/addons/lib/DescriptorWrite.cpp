// Writing bytes whole to an open file descriptor.
#include "DescriptorWrite.h"

#include <cerrno>

#include <unistd.h>

bool WriteToDescriptor(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            // A file that takes nothing would otherwise be asked for ever.
            errno = EIO;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}
