#include "GameLogic/LocalServer/Storage/DataService.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace LocalStorage {
namespace {

constexpr int BusyTimeoutMilliseconds = 100;

constexpr std::string_view TableNames[] = {
    "InventoryInfo",        "PlayerInfo",          "PlayerStatistics",    "LevelPassReward",      "CollectionInfo",
    "DaySignInfo",          "LocalHouseInfo",      "LocalHouseItem",      "LocalHumanInfo",       "LocalHumanItem",
    "LogBatchItemTable",    "LocalLogBatchTable",  "LocalDressTaskTable", "LocalFashionPassInfo", "LimitGiftDataTable",
    "LocalPlayerGiftTable", "LocalStoreDataTable", "LocalDailyTaskInfo",  "LocalMailInfo",        "LuckySpinInfo",
    "HeadFrameInfo",        "LocalUsageCache",     "LocalScrewInfo",      "GalleryInfo",          "LocalPiggyBankInfo",
};

// A table's name cannot be a bound parameter, so only names from the list above ever reach the text of a statement.
std::string Quoted(std::string_view table) {
    if (std::ranges::find(TableNames, table) == std::end(TableNames))
        throw SaveError(fmt::format("the save has no table \"{}\"", table));
    return fmt::format("\"{}\"", table);
}

} // namespace

template <class Action>
auto DataService::Guarded(Action action) {
    AwaitWriter();
    try {
        return action();
    } catch (const SQLite::Exception& error) {
        throw SaveError(fmt::format("{}: {}", _path.string(), error.what()));
    }
}

DataService::DataService(std::filesystem::path path, OpenMode mode) : _path(std::move(path)) {
    std::error_code unreadable;
    _isNew = !std::filesystem::exists(_path, unreadable);
    // SQLite would make it readable by everyone that the folder lets in; its journal takes the file's mode.
    if (_isNew && mode == OpenMode::CreateIfMissing)
        if (const int made = open(_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); made >= 0)
            close(made);
    Guarded([&] {
        // Opened for writing even by those who only read, since undoing an interrupted transaction is a write.
        const int flags = SQLite::OPEN_READWRITE | (mode == OpenMode::CreateIfMissing ? SQLite::OPEN_CREATE : 0);
        _connection = std::make_unique<SQLite::Database>(_path.string(), flags, BusyTimeoutMilliseconds);
        // Deleting the journal is what commits. Below "extra" the deletion is not synced, so a power cut could bring
        // the journal back, and with it undo a purchase that the player has already been shown.
        _connection->exec("pragma synchronous = extra");
    });
}

DataService::~DataService() {
    if (!_writer.joinable())
        return;
    StartWriting();
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _writer.join();
}

void DataService::CheckIntegrity() {
    const auto verdict = Guarded([&] { return _connection->execAndGet("pragma integrity_check(1)").getString(); });
    if (verdict != "ok")
        throw SaveError(fmt::format("{} is damaged: {}", _path.string(), verdict));
}

std::vector<std::string> DataService::CheckTables() {
    std::vector<std::string> created;
    for (const auto table : TableNames)
        if (CreateIfNotExist(table))
            created.emplace_back(table);
    return created;
}

bool DataService::HasRows() {
    return std::ranges::any_of(TableNames, [&](std::string_view table) {
        return TableExist(table) && Guarded([&] {
                   return _connection->execAndGet(fmt::format("select exists (select 1 from {})", Quoted(table)))
                              .getInt() != 0;
               });
    });
}

bool DataService::CreateIfNotExist(std::string_view table) {
    if (TableExist(table))
        return false;
    Guarded([&] {
        _connection->exec(fmt::format(
            R"(create table if not exists {} ("Id" bigint primary key not null, "Data" varchar))", Quoted(table)));
    });
    return true;
}

bool DataService::TableExist(std::string_view table) {
    return Guarded([&] { return _connection->tableExists(std::string(table)); });
}

std::vector<StoredRow> DataService::TableList(std::string_view table, int limit) {
    return Guarded([&] {
        SQLite::Statement query(*_connection, fmt::format("select Id, Data from {} limit ?", Quoted(table)));
        query.bind(1, limit);
        std::vector<StoredRow> rows;
        while (query.executeStep())
            rows.push_back({query.getColumn(0).getInt64(), query.getColumn(1).getString()});
        return rows;
    });
}

void DataService::InsertOrReplace(std::string_view table, const StoredRow& row) {
    Guarded([&] {
        SQLite::Statement insert(*_connection,
                                 fmt::format("insert or replace into {} (Id, Data) values (?, ?)", Quoted(table)));
        insert.bind(1, row.id);
        insert.bindNoCopy(2, row.data);
        insert.exec();
    });
}

void DataService::Delete(std::string_view table, int64_t id) {
    Guarded([&] {
        SQLite::Statement remove(*_connection, fmt::format("delete from {} where Id = ?", Quoted(table)));
        remove.bind(1, id);
        remove.exec();
    });
}

void DataService::RunInTransaction(const std::function<void()>& action) {
    Guarded([&] { _connection->exec("begin"); });
    try {
        action();
        Commit();
    } catch (...) {
        // After some errors SQLite has rolled back by itself. If the rollback fails too, the journal stays, and
        // whoever touches the file next finishes it.
        if (!sqlite3_get_autocommit(_connection->getHandle()))
            _connection->tryExec("rollback");
        throw;
    }
}

void DataService::Commit() {
    Guarded([&] {
        try {
            _connection->exec("commit");
        } catch (const SQLite::Exception& error) {
            // Only that last sync has failed: the journal is gone and the file holds the change, so it counts.
            if (error.getExtendedErrorCode() != SQLITE_IOERR_DIR_FSYNC)
                throw;
        }
    });
}

void DataService::CopyTo(const std::filesystem::path& destination) {
    std::error_code absent;
    std::filesystem::remove(destination, absent);
    Guarded([&] {
        SQLite::Database copy(destination.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        if (SQLite::Backup(copy, *_connection).executeStep() != SQLITE_DONE)
            throw SaveError(fmt::format("{} is busy and cannot be copied", _path.string()));
    });
}

void DataService::Write(const std::vector<RowWrite>& writes) {
    for (const RowWrite& write : writes) {
        if (write.data)
            InsertOrReplace(write.table, {write.id, *write.data});
        else
            Delete(write.table, write.id);
    }
}

void DataService::WriteInBackground(std::vector<RowWrite> writes) {
    const std::lock_guard lock(_mutex);
    _waiting.push_back({std::move(writes), nullptr});
    if (!_writer.joinable())
        _writer = std::thread(&DataService::WriteLoop, this);
}

void DataService::StartWriting() {
    {
        const std::lock_guard lock(_mutex);
        if (_released == _waiting.size())
            return;
        _released = _waiting.size();
        _waiting.back().endsGroup = true;
    }
    _changed.notify_all();
}

std::optional<std::exception_ptr> DataService::TakeOutcome(bool wait) {
    if (wait)
        StartWriting();
    std::unique_lock lock(_mutex);
    if (wait)
        _changed.wait(lock, [&] { return !_ended.empty() || (_waiting.empty() && !_writing); });
    if (_ended.empty())
        return std::nullopt;
    std::exception_ptr failure = std::move(_ended.front().failure);
    _ended.pop_front();
    if (_ended.empty() && _waiting.empty() && !_writing)
        _failing = false;
    return failure;
}

void DataService::AwaitWriter() {
    if (!_writer.joinable() || std::this_thread::get_id() == _writer.get_id())
        return;
    StartWriting();
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return _waiting.empty() && !_writing; });
}

// Transactions end in the order they were handed over; the one that fails takes those behind it along, since they were
// made on top of it. What has come since the writer last looked goes into one transaction, which syncs as often as one
// of them alone would; should that fail, each group of them that was let go together is tried again on its own, so
// that the groups before the one that fails still count. A group is never split: the units of a frame may be halves of
// one thing that the player does, such as a win and its rewards, which stand or fall together.
void DataService::WriteLoop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [&] { return _released > 0 || (_stopping && _waiting.empty()); });
        if (_released == 0)
            return;
        std::vector<Background> batch(std::make_move_iterator(_waiting.begin()),
                                      std::make_move_iterator(_waiting.begin() + _released));
        _waiting.erase(_waiting.begin(), _waiting.begin() + _released);
        _released = 0;
        _writing = true;
        bool failing = _failing;
        lock.unlock();
        if (failing || batch.size() == 1 || WriteTogether(batch)) {
            for (auto group = batch.begin(); group != batch.end();) {
                const auto last = std::ranges::find_if(group, batch.end(), &Background::endsGroup);
                const auto end = last == batch.end() ? last : std::next(last);
                const std::exception_ptr failure =
                    failing
                        ? std::make_exception_ptr(SaveError(fmt::format("{}: an earlier write failed", _path.string())))
                        : WriteTogether({group, end});
                for (; group != end; ++group)
                    group->failure = failure;
                failing = failing || failure;
            }
        }
        for (Background& next : batch)
            next.writes.clear();
        lock.lock();
        _writing = false;
        _failing = failing;
        std::ranges::move(batch, std::back_inserter(_ended));
        _changed.notify_all();
    }
}

std::exception_ptr DataService::WriteTogether(std::span<const Background> batch) {
    try {
        RunInTransaction([&] {
            for (const Background& next : batch)
                Write(next.writes);
        });
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace LocalStorage
