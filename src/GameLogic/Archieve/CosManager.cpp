/*
 * Sends the save to object storage and brings it back, or posts it whole over HTTP. A storage
 * transfer first asks the game server for a token; the reply's handler puts it into a field that
 * the waiting coroutine watches, and only then does the file move. Token requests and the swap
 * share one wait, so starting any of them cancels the one still waiting. A pull leaves its file at
 * the temporary path and sets `_downloaded`, which `ChangeArchieve` needs before it installs that
 * file.
 */
#include "GameLogic/Archieve/CosManager.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/Proxy/ProxyManager.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/Http/AccountBodies.h"
#include "GameProto/Network/Http/HttpPromises.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

namespace GameLogic {
namespace {

using Constant::Setting::GetLocalDBPath;
using Constant::Setting::GetLocalTmpDBPath;

constexpr double SwapWaitSeconds = 2;

StoredObject ObjectOf(const CosTokenInfo& token) {
    return {.region = token.region(),
            .bucket = token.bucket(),
            .key = token.path(),
            .secretId = token.tmpsecretid(),
            .secretKey = token.tmpsecretkey(),
            .sessionToken = token.sessiontoken(),
            .expiredTime = token.expiredtime()};
}

/// `localPath` is the file on this side of the transfer. The provider reports no data, inner error or link.
void ThrowIfFailed(const StorageResult& result, const std::filesystem::path& localPath) {
    if (result.outcome == StorageResult::Outcome::ClientError) {
        throw Error("CosClientException: \r\nerrorCode:{}\r\n clientEx:{}\r\n data:\r\n message:{}\r\n "
                    "innerException:\r\n link:\r\n localPath:{}\r\n realLitePath:{}",
                    result.errorCode, result.message, result.message, localPath.string(), GetLocalDBPath().string());
    }
    if (result.outcome == StorageResult::Outcome::ServerError) {
        throw Error("CosServerException: \r\nerrorCode:{}\r\n errorMessage:{}\r\n statusCode:{}", result.errorCode,
                    result.message, result.statusCode);
    }
}

Task<bool> Upload(StoredObject object) {
    try {
        // Lives in the coroutine's frame across the await, so the copy stays on disk until the
        // upload has ended, and is removed on success and failure alike.
        const LocalSave::Snapshot snapshot;
        ThrowIfFailed(co_await ObjectStorage::Provider().Upload(snapshot.Path(), object), snapshot.Path());
        co_return true;
    } catch (const std::exception& error) {
        Log::Error("CosException: {}", error.what());
        VemtRecord::Record_CosPushArchieve(false, fmt::format("CosException: {}", error.what()));
        co_return false;
    }
}

Task<bool> Download(StoredObject object, std::string guid, ObjectStorage::Progress progress) {
    // Holds back the report that the transfer is complete, because the file has yet to be
    // verified. Of 400/1000 and 1000/1000 only the first passes; `PullArchieve` reports the total
    // itself.
    const ObjectStorage::Progress shortOfTheEnd = [progress](int64_t completed, int64_t total) {
        if (progress && completed < total)
            progress(completed, total);
    };
    try {
        // Must come before the transfer: it finishes a pending swap, which may still need the file
        // at the temporary path, and then removes that file with its journal, which would ruin the
        // new one.
        LocalSave::DiscardDownload();
        ThrowIfFailed(co_await ObjectStorage::Provider().Download(object, GetLocalTmpDBPath(), shortOfTheEnd),
                      GetLocalTmpDBPath());
        // Throws for a file that arrived whole but does not open under `guid`, so that this too
        // ends as false.
        LocalSave::VerifyDownload(guid);
        co_return true;
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        Log::Error("bucket {}, path {}, region {}, expiry {}", object.bucket, object.key, object.region,
                   object.expiredTime);
        VemtRecord::Record_CosPullArchieve(false, error.what());
        co_return false;
    }
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, so a path that cannot
    // be examined counts as missing.
    return std::filesystem::exists(path, ignored);
}

} // namespace

CosManager::CosManager() {
    NetworkManager::AddEvent(CMD_CosPutToken, this, [this](const S2C_CosPutToken& reply) {
        OnTokenReturn(_putToken, reply.errcode(), reply.tokeninfo());
    });
    NetworkManager::AddEvent(CMD_CosPullToken, this, [this](const S2C_CosPullToken& reply) {
        OnTokenReturn(_pullToken, reply.errcode(), reply.tokeninfo());
    });
}

void CosManager::OnTokenReturn(Token& token, ErrCodes code, const CosTokenInfo& info) {
    // After a refusal the token stays empty and the wait for it could not end by itself, so the
    // cancel is what makes the transfer return false.
    if (code == ErrCodes::Ok)
        token = info;
    else
        CancelTask();
}

Task<bool> CosManager::RefreshToken(Token* token, RouteType route, const NetMessage* request) {
    // Without this, the token of an earlier transfer would satisfy the wait at once, before the
    // server has answered.
    token->reset();
    NetworkManager::SendMessage(route, *request);
    co_return co_await _wait.Until([token] { return token->has_value(); });
}

Task<bool> CosManager::PushArchieve(std::string from) {
    if (!co_await RefreshToken(&_putToken, CMD_CosPutToken, &C2S_CosPutToken::default_instance()))
        co_return false;
    const bool pushed = co_await Upload(ObjectOf(*_putToken));
    Log::Info("PushArchieve:{},from {}", BoolText(pushed), from);
    co_return pushed;
}

Task<bool> CosManager::PullArchieve(PullArchieveData data, ObjectStorage::Progress progress) {
    // Cleared first, so that a swap cannot take the result of an earlier pull for that of this
    // one.
    _downloaded = false;
    C2S_CosPullToken request;
    request.set_accounttype(data.Type);
    request.set_thirdaccountid(data.AccountId);
    request.set_archieveid(data.Info.archieveid());
    if (!co_await RefreshToken(&_pullToken, CMD_CosPullToken, &request))
        co_return false;

    const bool pulled = co_await Download(ObjectOf(*_pullToken), data.Info.guid(), progress);
    // Set before the last progress call, since a listener may start `ChangeArchieve` from there,
    // and that looks at this flag.
    _downloaded = pulled;
    Log::Info("PullArchieve:{},{}", BoolText(pulled), GetLocalTmpDBPath().string());
    Log::Info("PullArchieveData: accountId {},uid {},archieveId {}", data.AccountId, data.Info.userid(),
              data.Info.archieveid());
    if (pulled && progress) {
        const auto size = static_cast<int64_t>(std::filesystem::file_size(GetLocalTmpDBPath()));
        progress(size, size);
    }
    co_return pulled;
}

Task<bool> CosManager::ChangeArchieve(ArchieveInfo info, std::function<void()> start, std::function<void()> end) {
    Log::Info("ChangeArchieve.dbPath:{},{}", BoolText(Exists(GetLocalDBPath())), GetLocalDBPath().string());
    Log::Info("ChangeArchieve.newFilePath:{},{}", BoolText(Exists(GetLocalTmpDBPath())), GetLocalTmpDBPath().string());
    const double deadline = Time::RealNow() + SwapWaitSeconds;
    // The deadline fulfils the condition too, so false here means a cancel only. Begun at 100.0
    // without a download, the wait ends just after 102.0, and the check below turns that into a
    // failure.
    if (!co_await _wait.Until([this, deadline] { return _downloaded || Time::RealNow() > deadline; }))
        co_return false;

    // The exchange runs first and always clears the flag, so one download serves one attempt;
    // after a failure a new pull is needed. A present save is required as well as the new file.
    if (!std::exchange(_downloaded, false) || !Exists(GetLocalTmpDBPath()) || !Exists(GetLocalDBPath())) {
        Log::Error("ChangeArchieve.FileNotExist");
        co_return false;
    }
    Log::Info("ChangeArchieve.FileExist");
    try {
        // Verifies the file again before it calls `start`. When it throws, neither the proxies nor
        // `end` are reached, even if `start` has already run.
        LocalSave::InstallDownload(info.guid(), start);
    } catch (const std::exception& error) {
        Log::Error("ChangeArchieve failed: {}", error.what());
        co_return false;
    }
    ProxyManager::Instance().InitProxy(info.guid());
    if (end)
        end();
    co_return true;
}

void HttpTransport::PushArchieve(std::string_view from) {
    try {
        // The file is read into memory before the post begins, so the copy may vanish when this
        // scope ends. The catch sees only what is thrown before `PostFile` returns.
        const LocalSave::Snapshot snapshot;
        HttpManager::PostFile<ArchievePushResponse>(NetConstant::GetServerUrl(), HttpConstant::URL_ARCHIEVE_PUSH,
                                                    ReadFile(snapshot.Path()), 0, HttpManager::UsualRetryDelay);
    } catch (const std::exception& error) {
        Log::Info("The save was not posted ({}): {}", from, error.what());
    }
}

} // namespace GameLogic
