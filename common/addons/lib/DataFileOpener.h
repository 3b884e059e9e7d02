// The one way every data file is opened for reading (maps, orders of battle, parameter
// data, "weapon.dat", battles): only a regular file is opened (a FIFO, a folder or a
// device is refused with a message naming it, so a planted FIFO cannot hang a reader), a
// UTF-8 byte-order mark at its start is skipped, and numbers read in the classic locale.
// A seam lets a caller serve files from memory in place of the disk.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <string>

// Serves the file at path from elsewhere (memory); nullptr sends the open on to the disk,
// and a stream already failed is a file that could not be opened.
using DataFileServer = std::function<std::unique_ptr<std::istream>(const std::string& path)>;

// Makes server answer every open from now on (an empty one restores the disk) and
// answers the server it replaces.
DataFileServer InstallDataFileServer(DataFileServer server);

// Opens the file at path for reading; what names the kind of file in the messages
// ("map file", "order-of-battle file"). On failure answers nullptr and sets error to
// "<path>: ..." saying why: missing, a folder, not a regular file, or not readable.
[[nodiscard]] std::unique_ptr<std::istream> OpenDataFile(const std::string& path, const std::string& what,
                                                         std::string& error);

// Why a file at path that did not open cannot be read, in the form of OpenDataFile's errors.
std::string OpenFailureOf(const std::string& path, const std::string& what);

// Skips a UTF-8 byte-order mark (EF BB BF) at the stream's current place; any other
// text is left unread. Answers whether a mark was skipped.
bool SkipByteOrderMark(std::istream& in);
