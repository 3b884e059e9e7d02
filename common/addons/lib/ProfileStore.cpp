// The process-wide application profile behind the store interface.
#include "ProfileStore.h"

#include "MemoryProfileStore.h"
#include "ProcessService.h"

namespace {

using ApplicationProfiles = ProcessService<ProfileStore, MemoryProfileStore>;

} // namespace

// The reference is valid only while the store has an owner; after an install, the pointer that
// call returns may be the last one.
ProfileStore& ProfileStore::Application() { return ApplicationProfiles::Current(); }

std::shared_ptr<ProfileStore> ProfileStore::InstallApplication(std::shared_ptr<ProfileStore> store)
{
    return ApplicationProfiles::Install(std::move(store));
}
