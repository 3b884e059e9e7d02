// The file-dialog parameters of a document window.
#include "XCFileDialogParams.h"

// Stores the values as given, checking none; the proposed file name and the folder stay empty
// until their setters are called.
XCFileDialogParams::XCFileDialogParams(unsigned flags, const std::string& filter, const std::string& spareText,
                                       const std::string& initialFolder, const std::string& defaultExt, bool binary)
    : _flags(flags),
      _filter(filter),
      _spareText(spareText),
      _initialFolder(initialFolder),
      _defaultExt(defaultExt),
      _binary(binary)
{
}
