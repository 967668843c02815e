/*
 * Holds the storage provider of the run. The slot begins with one that refuses each transfer, so
 * `Provider` has an object to return before `Install` is called.
 */
#include "Platform/Services/ObjectStorage.h"

#include "Platform/Core/PerRun.h"

namespace Platform {
namespace {

class UnavailableStorage final : public ObjectStorage {
    Task<StorageResult> Upload(std::filesystem::path, StoredObject) override { return Refuse(); }
    Task<StorageResult> Download(StoredObject, std::filesystem::path, Progress) override { return Refuse(); }

    static Task<StorageResult> Refuse() {
        // The status code stays 0, as no server was involved.
        StorageResult refusal{StorageResult::Outcome::ClientError, -1, "Object storage is unavailable."};
        co_return refusal;
    }
};

struct Installed {
    std::shared_ptr<ObjectStorage> provider = std::make_shared<UnavailableStorage>();
};
PerRun<Installed> installed;

} // namespace

ObjectStorage& ObjectStorage::Provider() {
    return *installed->provider;
}

// `provider` must not be null, because `Provider` dereferences it unchecked.
void ObjectStorage::Install(std::shared_ptr<ObjectStorage> provider) {
    installed->provider = std::move(provider);
}

} // namespace Platform
