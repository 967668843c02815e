/*
 * Runs rules as units whose row changes are kept together or undone together. Run commits within
 * the call; RunInBackground changes the rows in memory, hands the writes to the writer thread and
 * leaves the outcome to Settle. Units wait in `_unsettled` in the order of their hand-offs, and
 * each has exactly one hand-off in every table. Effects and failure answers go through the
 * `_committed` queue, which is run only after the rows are settled.
 */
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

// The action leaves the queue before it runs, so one that throws is not run again, and one that
// adds to the queue does no harm.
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
    // Needs the file still attached, since the outcomes of background writes come from it.
    if (_file)
        Settle(true);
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
    // A nested call joins the unit under way; if it throws and nobody catches it, the whole outer
    // unit is undone.
    if (_running)
        return rules();

    // Earlier background units end first, so the rules start from rows that the file holds.
    Settle(true);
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

void UnitOfWork::RunInBackground(const Action& rules, Failure ifFailed) {
    // In a nested call `ifFailed` is not used; a failure goes up to the outer unit.
    if (_running)
        return rules();

    Unsettled unit{.ifFailed = std::move(ifFailed)};
    std::vector<RowWrite> writes;
    try {
        if (!_file)
            throw SaveError("the save is not open");
        _running = true;
        RunRules(rules);
        writes = CollectDirty();
        _running = false;
        unit.effects = std::exchange(_effects, {});
    } catch (const std::exception& error) {
        _running = false;
        Rollback();
        RecordRowError(error);
        unit.failure = std::current_exception();
    }
    if (!writes.empty()) {
        _file->WriteInBackground(std::move(writes));
        unit.written = true;
    }
    // Done even for a unit that failed or wrote nothing: Settle takes one hand-off per unit, and a
    // missing one would make it settle the rows of another.
    for (StoredTable* table : _tables)
        table->HandOff();
    _unsettled.push_back(std::move(unit));
    // One that did not write is announced at once unless it must wait for those before it.
    Settle(false);
}

void UnitOfWork::Settle(bool wait) {
    while (!_unsettled.empty()) {
        Unsettled& next = _unsettled.front();
        if (next.written) {
            const std::optional<std::exception_ptr> outcome = _file->TakeOutcome(wait);
            if (!outcome)
                break;
            next.failure = *outcome;
        }
        // One whose rules failed has changed nothing, so the units after it do not depend on it.
        if (!next.failure || !next.written) {
            for (StoredTable* table : _tables)
                table->Settle(true);
            if (next.failure)
                Answer(next, next.failure);
            else
                std::ranges::move(next.effects, std::back_inserter(_committed));
            _unsettled.pop_front();
            continue;
        }
        // The units after it saw its rows, so none of them counts either; the writer fails theirs unwritten. What they
        // held back is dropped with them.
        for (StoredTable* table : _tables)
            table->Settle(false);
        const std::exception_ptr cause = next.failure;
        // Say A fails in the writer, B failed in its own rules and C was written after them: A and
        // C are answered with A's failure, B with its own. C's outcome is taken too, because the
        // writer refuses new work until every outcome is taken.
        for (Unsettled& unit : _unsettled) {
            if (unit.written && &unit != &next)
                _file->TakeOutcome(true);
            Answer(unit, unit.written || !unit.failure ? cause : unit.failure);
        }
        _unsettled.clear();
    }
    // Runs after the loop because an action may itself start a unit, which changes `_unsettled`.
    while (!_committed.empty())
        Guarded(Owner::Run(), [this] { RunNext(_committed); });
}

void UnitOfWork::Answer(Unsettled& unit, const std::exception_ptr& failure) {
    if (unit.ifFailed)
        _committed.push_back([ifFailed = std::move(unit.ifFailed), failure] { ifFailed(failure); });
}

void UnitOfWork::Commit(const Action& rules) {
    if (!_file)
        throw SaveError("the save is not open");
    _file->RunInTransaction([&] {
        RunRules(rules);
        _file->Write(CollectDirty());
    });
    // Only after the commit: if it throws, the rows are still marked as changed and Rollback can
    // restore them.
    for (StoredTable* table : _tables)
        table->CleanDirty();
}

void UnitOfWork::RunRules(const Action& rules) {
    rules();
    // A deferred action may defer another, which still belongs to this unit.
    while (!_deferred.empty())
        RunNext(_deferred);
    if (HasChangedRows())
        _alongWithWrites();
}

std::vector<RowWrite> UnitOfWork::CollectDirty() const {
    std::vector<RowWrite> writes;
    for (const StoredTable* table : _tables)
        table->CollectDirty(_key, writes);
    return writes;
}

void UnitOfWork::Rollback() {
    // Goes back only to the last hand-off, so units already with the writer keep their rows.
    for (StoredTable* table : _tables)
        table->Revert();
    _deferred.clear();
    _effects.clear();
}

} // namespace LocalStorage
