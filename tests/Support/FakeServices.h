#pragma once

#include "Platform/Services/ObjectStorage.h"
#include "Platform/Services/SignIn.h"

#include <optional>
#include <utility>

namespace Testing {

/// Object storage in a folder: an object is the file <folder>/<bucket>/<key>. A transfer takes a few frames.
class FolderObjectStorage final : public Platform::ObjectStorage {
public:
    explicit FolderObjectStorage(std::filesystem::path folder) : _folder(std::move(folder)) {}

    Platform::Task<Platform::StorageResult> Upload(std::filesystem::path file, Platform::StoredObject object) override;
    Platform::Task<Platform::StorageResult> Download(Platform::StoredObject object, std::filesystem::path file,
                                                     Progress progress) override;

    /// The session token of each transfer so far.
    std::vector<std::string> tokens;

private:
    std::filesystem::path _folder;
};

/// A sign-in that ends as the test says, at the next `Update`.
class ScriptedSignIn final : public Platform::SignInService {
public:
    explicit ScriptedSignIn(Platform::SignInResult outcome) : result(std::move(outcome)) {}

    bool IsAvailable() const override { return true; }
    bool IsInitialized() const override { return true; }
    void SignIn(std::vector<std::string>, Callback callback) override { _waiting = std::move(callback); }
    void SignOut() override { ++signOuts; }
    void SetRevokedCallback(std::function<void(const std::string&)> callback) override { revoke = std::move(callback); }

    void Update() override {
        if (const Callback callback = std::exchange(_waiting, {}))
            callback(result);
    }

    Platform::SignInResult result;
    std::function<void(const std::string&)> revoke;
    int signOuts = 0;

private:
    Callback _waiting;
};

} // namespace Testing
