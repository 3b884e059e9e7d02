// The process's file dialogs; the Qt dialogs until something else is installed.
#include "FileDialogService.h"

#include "ProcessService.h"
#include "QtFileDialogService.h"

namespace {

using FileDialogServices = ProcessService<FileDialogService, QtFileDialogService>;

} // namespace

std::shared_ptr<FileDialogService> InstallFileDialogService(std::shared_ptr<FileDialogService> service)
{
    return FileDialogServices::Install(std::move(service));
}

FileDialogService& CurrentFileDialogService() { return FileDialogServices::Current(); }
