#pragma once

#include "Platform/Core/Task.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

/// One object in cloud storage, and temporary credentials for it. The credentials are never logged.
struct StoredObject {
    std::string region;
    std::string bucket;
    std::string key;
    std::string secretId;
    std::string secretKey;
    std::string sessionToken;
    int64_t expiredTime = 0; ///< Unix seconds.
};

struct StorageResult {
    enum class Outcome { Success, ClientError, ServerError };

    Outcome outcome = Outcome::Success;
    int errorCode = 0;
    std::string message;
    int statusCode = 0; ///< Of a server error.
};

/// Cloud object storage. A provider resumes its tasks and reports progress on the main thread, and stops a transfer
/// whose task is destroyed.
class ObjectStorage {
public:
    using Progress = std::function<void(int64_t completedBytes, int64_t totalBytes)>;

    virtual ~ObjectStorage() = default;

    /// The provider of this run. Until one is installed, every transfer fails as a client error.
    static ObjectStorage& Provider();
    static void Install(std::shared_ptr<ObjectStorage> provider);

    virtual Task<StorageResult> Upload(std::filesystem::path file, StoredObject object) = 0;
    /// A download that fails may leave a part of the file behind.
    virtual Task<StorageResult> Download(StoredObject object, std::filesystem::path file, Progress progress) = 0;
};

} // namespace Platform
