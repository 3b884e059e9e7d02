// Writing bytes whole to an open file descriptor.
#pragma once

#include <cstddef>

// Writes all count bytes, going on after short writes and interrupted calls; false, with errno
// set, when the file refuses them.
bool WriteToDescriptor(int fd, const char* bytes, std::size_t count);
