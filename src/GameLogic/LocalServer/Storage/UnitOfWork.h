#pragma once

#include "GameLogic/LocalServer/Storage/RowTable.h"

#include <deque>

namespace LocalStorage {

/// Makes a piece of the rules all or nothing: its rows reach the file in one transaction, and only then does anybody
/// hear of it. When the rules throw or the write fails, the rows go back to what is stored and nobody hears.
class UnitOfWork {
public:
    using Action = std::function<void()>;

    /// `alongWithWrites` runs last in each unit that has changed a row: for changes not worth a write of their own.
    UnitOfWork(const std::vector<StoredTable*>& tables, Action alongWithWrites)
        : _tables(tables), _alongWithWrites(std::move(alongWithWrites)) {}

    /// `file` must stay open until `Detach`.
    void Attach(DataService& file, std::string key);
    /// Forgets the file, its rows and everything not yet committed or announced.
    void Detach();
    bool IsAttached() const { return _file != nullptr; }
    void SetKey(std::string key) { _key = std::move(key); }

    /// Reads every table. Throws SaveError.
    void Load();

    /// Runs `rules` and commits; throws what they throw, or SaveError. Inside another unit it becomes part of that
    /// one. Changes made outside any unit go with the next. The units still on their way to the disk are settled
    /// first, so this one follows them.
    void Run(const Action& rules);

    using Failure = std::function<void(const std::exception_ptr&)>;
    /// Runs `rules` now, and leaves the commit to the file's writer thread, behind the units before, from the next
    /// `StartWriting` on. What the unit holds back waits until `Settle` finds it on the disk. When it fails, in the
    /// rules or in the file, its rows go back, with those of the units after it, which were made on top of it, and
    /// `ifFailed` runs in the place of what it held back. Inside another unit it becomes part of that one.
    void RunInBackground(const Action& rules, Failure ifFailed);
    /// Lets the writer begin the commits of the units run in the background so far, together where it can. Those that
    /// one call lets go reach the disk together or not at all.
    void StartWriting() {
        if (_file)
            _file->StartWriting();
    }
    /// Announces, in the order they ran, the units that have reached the disk or failed; with `wait`, all of them.
    void Settle(bool wait);
    /// Whether a unit is still on its way to the disk.
    bool IsSettled() const { return _unsettled.empty(); }
    /// Whether a `Run` would have anything to commit.
    bool IsDirty() const;
    bool IsRunning() const { return _running; }

    /// More rules for the current unit, to run once those under way have finished.
    void Defer(Action rules) { _deferred.push_back(std::move(rules)); }
    /// For all that a rollback could not take back: replies, events, reports, settings.
    void AfterCommit(Action effect) { _effects.push_back(std::move(effect)); }

private:
    struct Unsettled {
        /// Whether it waits for the writer; one that wrote nothing, or failed before writing, does not.
        bool written = false;
        std::vector<Action> effects;
        Failure ifFailed;
        /// Why its rules or the writer failed it.
        std::exception_ptr failure;
    };

    /// Queues what a failed unit does in the place of its effects.
    void Answer(Unsettled& unit, const std::exception_ptr& failure);
    void Commit(const Action& rules);
    void RunRules(const Action& rules);
    std::vector<RowWrite> CollectDirty() const;
    void Rollback();
    void Announce();
    bool HasChangedRows() const;

    const std::vector<StoredTable*>& _tables;
    Action _alongWithWrites;
    DataService* _file = nullptr;
    std::string _key;
    bool _running = false;
    std::deque<Action> _deferred;
    std::vector<Action> _effects;
    /// The effects of committed units. One may start a unit itself, whose pushes must not overtake the older ones.
    std::deque<Action> _committed;
    /// The units handed to the writer or queued behind them, oldest first.
    std::deque<Unsettled> _unsettled;
};

} // namespace LocalStorage
