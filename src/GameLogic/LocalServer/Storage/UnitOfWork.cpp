#include "GameLogic/LocalServer/Storage/UnitOfWork.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Log.h"

namespace LocalStorage {
namespace {

void RecordRowError(const std::exception& error) {
    if (dynamic_cast<const UnreadableRow*>(&error))
        VemtRecord::Record_launch_err("json_deserialize", "db数据解析失败");
    else if (dynamic_cast<const UnwritableRow*>(&error))
        VemtRecord::Record_launch_err("json_serialize", "db数据序列化失败");
}

void RunNext(std::deque<UnitOfWork::Action>& queue) {
    const UnitOfWork::Action next = std::move(queue.front());
    queue.pop_front();
    next();
}

} // namespace

void StoredTable::ReportSkipped(const SaveError& error) {
    RecordRowError(error);
    Log::Warning("Skipped: {}", error.what());
}

void UnitOfWork::Attach(DataService& file, std::string key) {
    Detach();
    _file = &file;
    _key = std::move(key);
}

void UnitOfWork::Detach() {
    Rollback();
    _committed.clear();
    for (StoredTable* table : _tables)
        table->Unload();
    _file = nullptr;
    _key.clear();
}

void UnitOfWork::Load() {
    for (StoredTable* table : _tables)
        table->Load(*_file, _key);
}

bool UnitOfWork::IsDirty() const {
    return !_deferred.empty() || !_effects.empty() || HasChangedRows();
}

bool UnitOfWork::HasChangedRows() const {
    return std::ranges::any_of(_tables, &StoredTable::IsDirty);
}

void UnitOfWork::Run(const Action& rules) {
    if (_running)
        return rules();

    try {
        _running = true;
        Commit(rules);
        _running = false;
    } catch (const std::exception& error) {
        _running = false;
        Rollback();
        RecordRowError(error);
        throw;
    }
    Announce();
}

void UnitOfWork::Announce() {
    std::ranges::move(_effects, std::back_inserter(_committed));
    _effects.clear();
    // The unit has succeeded whatever these do, so a failure here must not reach a caller who would report it lost.
    while (!_committed.empty())
        Guarded(Owner::Run(), [this] { RunNext(_committed); });
}

void UnitOfWork::Commit(const Action& rules) {
    if (!_file)
        throw SaveError("the save is not open");
    _file->RunInTransaction([&] {
        rules();
        while (!_deferred.empty())
            RunNext(_deferred);
        if (HasChangedRows())
            _alongWithWrites();
        for (const StoredTable* table : _tables)
            table->WriteDirty(*_file, _key);
    });
    for (StoredTable* table : _tables)
        table->CleanDirty();
}

void UnitOfWork::Rollback() {
    for (StoredTable* table : _tables)
        table->Revert();
    _deferred.clear();
    _effects.clear();
}

} // namespace LocalStorage
