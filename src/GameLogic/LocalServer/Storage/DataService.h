#pragma once

#include "GameBase/Namespaces.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace SQLite {
class Database;
}

namespace LocalStorage {

/// The save cannot be opened, read or written. The text names the file or the row, and never the key.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A row as the file holds it.
struct StoredRow {
    int64_t id = 0;
    std::string data;
};

/// A row to write into a table of the save, as the file holds it; one without data is deleted.
struct RowWrite {
    std::string_view table;
    int64_t id = 0;
    std::optional<std::string> data;
};

/// The open database file. Every table has the same two columns, `Id` and `Data`; what `Data` means is the business
/// of RowCodec.h. Every operation reports a failure by throwing SaveError.
///
/// The file keeps a rollback journal rather than a write-ahead log, so that between transactions it is the whole
/// save: it can be copied, uploaded or replaced by itself.
///
/// Writes can also go to a thread of their own, which commits them one transaction after another while the caller goes
/// on. Every other operation first waits for that thread to finish what it has been given, so the connection is never
/// used by two threads at once.
class DataService {
public:
    enum class OpenMode { CreateIfMissing, MustExist };

    /// A file that this makes is for the owner alone, whatever the folder allows.
    explicit DataService(std::filesystem::path path, OpenMode mode = OpenMode::CreateIfMissing);
    ~DataService();

    const std::filesystem::path& DbPath() const { return _path; }
    /// Whether there was no file before this service.
    bool IsNew() const { return _isNew; }

    /// Throws unless every page and index of the file is sound.
    void CheckIntegrity();
    /// Creates those of the save's tables that the file lacks, and returns their names.
    std::vector<std::string> CheckTables();
    /// Whether any of the save's tables holds a row.
    bool HasRows();
    bool CreateIfNotExist(std::string_view table);
    bool TableExist(std::string_view table);

    /// The first `limit` rows in storage order.
    std::vector<StoredRow> TableList(std::string_view table, int limit);
    void InsertOrReplace(std::string_view table, const StoredRow& row);
    void Delete(std::string_view table, int64_t id);

    /// Runs `action` so that all of its writes reach the disk or none does; whatever it throws is thrown on after the
    /// rollback. Transactions do not nest. One that writes nothing does not touch the disk.
    void RunInTransaction(const std::function<void()>& action);

    /// Writes a consistent copy of the database to `destination`, replacing what is there.
    void CopyTo(const std::filesystem::path& destination);

    /// Applies `writes`, inside the transaction under way if there is one.
    void Write(const std::vector<RowWrite>& writes);
    /// Hands `writes` to the writer thread, which applies them in one transaction once those handed over before have
    /// ended, and returns at once. After one fails, those handed over after it fail too, unwritten, until the caller
    /// has taken every outcome. The writer waits for `StartWriting`, or for anything that waits for it.
    void WriteInBackground(std::vector<RowWrite> writes);
    /// Lets the writer begin what has been handed over, all of it in one transaction if it is free. What one call lets
    /// go is a group, whose writes reach the file together or not at all, even where the writer splits what it has.
    void StartWriting();
    /// How the oldest transaction handed over and not yet taken has ended: an empty pointer when it has committed, its
    /// failure otherwise. Nothing while it is still being written, unless `wait`; nothing when none is left.
    std::optional<std::exception_ptr> TakeOutcome(bool wait);

private:
    struct Background {
        std::vector<RowWrite> writes;
        std::exception_ptr failure;
        /// Whether it is the last of those that one `StartWriting` let go.
        bool endsGroup = false;
    };

    template <class Action>
    auto Guarded(Action action);
    void Commit();
    void AwaitWriter();
    void WriteLoop();
    /// Writes all of `batch` in one transaction, and returns its failure, if any.
    std::exception_ptr WriteTogether(std::span<const Background> batch);

    std::filesystem::path _path;
    bool _isNew = false;
    std::unique_ptr<SQLite::Database> _connection;

    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<Background> _waiting;
    std::deque<Background> _ended;
    /// How many of those waiting the writer may begin.
    size_t _released = 0;
    bool _writing = false;
    bool _failing = false;
    bool _stopping = false;
    std::thread _writer;
};

} // namespace LocalStorage
