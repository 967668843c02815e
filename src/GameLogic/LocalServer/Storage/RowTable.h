#pragma once

#include "GameLogic/LocalServer/Storage/RowCodec.h"

#include <deque>
#include <map>
#include <optional>
#include <ranges>

namespace LocalStorage {

/// A table of the save held in memory, as a UnitOfWork sees it.
class StoredTable {
public:
    struct Options {
        /// A start never reads more rows than this; the others stay in the file.
        int readLimit = 1000;
        /// Only for rows whose loss costs the player nothing.
        bool skipUnreadable = false;
    };

    StoredTable(const StoredTable&) = delete;
    StoredTable& operator=(const StoredTable&) = delete;

    virtual void Load(DataService& file, const std::string& key) = 0;
    virtual bool IsDirty() const = 0;
    /// Adds the changed rows as the file is to hold them. They stay changed until `CleanDirty`, `Revert` or `HandOff`
    /// says how the unit ended.
    virtual void CollectDirty(const std::string& key, std::vector<RowWrite>& writes) const = 0;
    virtual void CleanDirty() = 0;
    /// Puts every row changed since the last `HandOff` back to what it was then.
    virtual void Revert() = 0;
    /// The changed rows are on their way to the file: they count as written, and the values that they replaced are
    /// kept until `Settle` says how that write ended. Each hand-off is settled in turn.
    virtual void HandOff() = 0;
    /// Settles the oldest hand-off. When it has failed, every row goes back to what the file holds, those of the
    /// later hand-offs and those changed since included, since they were all made on top of it.
    virtual void Settle(bool written) = 0;
    virtual void Unload() = 0;

protected:
    explicit StoredTable(std::vector<StoredTable*>& registry) { registry.push_back(this); }
    ~StoredTable() = default;

    static void ReportSkipped(const SaveError& error);
};

/// The rows of one table, by key. Reading gives const rows; the only way to a row that can be changed marks it dirty
/// and keeps its stored value for a rollback, so no rule can forget to save. Do not keep such a row past the request.
template <class Row>
class RowTable : public StoredTable {
public:
    explicit RowTable(std::vector<StoredTable*>& registry, Options options = {})
        : StoredTable(registry), _options(options) {}

    const Row* Find(int64_t id) const {
        const auto found = _rows.find(id);
        return found == _rows.end() ? nullptr : &found->second;
    }
    /// In ascending order of key.
    auto All() const { return std::views::values(_rows); }
    bool Empty() const { return _rows.empty(); }
    int Count() const { return static_cast<int>(_rows.size()); }
    /// Holds as many rows as a start reads, so that the file may hold more.
    bool ReadToLimit() const { return Count() >= _options.readLimit; }

    /// The row to change; one with default values is made when there is none.
    Row& Edit(int64_t id) {
        SetDirty(id);
        Row& row = _rows[id];
        row.id = id;
        return row;
    }
    Row& Put(Row row) {
        Row& stored = Edit(row.id);
        return stored = std::move(row);
    }
    void Erase(int64_t id) {
        SetDirty(id);
        _rows.erase(id);
    }
    /// Returns how many rows went.
    template <class Predicate>
    int EraseIf(Predicate predicate) {
        std::vector<int64_t> ids;
        for (const Row& row : All())
            if (predicate(row))
                ids.push_back(row.id);
        for (const int64_t id : ids)
            Erase(id);
        return static_cast<int>(ids.size());
    }

private:
    void SetDirty(int64_t id) {
        if (const auto [entry, first] = _stored.try_emplace(id); first)
            if (const Row* row = Find(id))
                entry->second = *row;
    }

    void Load(DataService& file, const std::string& key) override {
        Unload();
        for (const StoredRow& stored : file.TableList(Row::TableName, _options.readLimit)) {
            try {
                _rows.insert_or_assign(stored.id, StringToObject<Row>(stored, key));
            } catch (const SaveError& error) {
                if (!_options.skipUnreadable)
                    throw;
                ReportSkipped(error);
            }
        }
    }
    bool IsDirty() const override { return !_stored.empty(); }
    void CollectDirty(const std::string& key, std::vector<RowWrite>& writes) const override {
        for (const int64_t id : std::views::keys(_stored)) {
            if (const Row* row = Find(id)) {
                StoredRow stored = ObjectToString(*row, key);
                writes.push_back({Row::TableName, id, std::move(stored.data)});
            } else {
                writes.push_back({Row::TableName, id, std::nullopt});
            }
        }
    }
    void CleanDirty() override { _stored.clear(); }
    void Revert() override { Restore(_stored); }
    void HandOff() override { _handedOff.push_back(std::exchange(_stored, {})); }
    void Settle(bool written) override {
        if (written) {
            _handedOff.pop_front();
            return;
        }
        Restore(_stored);
        for (; !_handedOff.empty(); _handedOff.pop_back())
            Restore(_handedOff.back());
    }
    void Unload() override {
        _rows.clear();
        _stored.clear();
        _handedOff.clear();
    }

    using Replaced = std::map<int64_t, std::optional<Row>>;

    void Restore(Replaced& replaced) {
        for (auto& [id, row] : replaced) {
            if (row)
                _rows.insert_or_assign(id, std::move(*row));
            else
                _rows.erase(id);
        }
        replaced.clear();
    }

    Options _options;
    std::map<int64_t, Row> _rows;
    /// For each key changed since the last hand-off, what it held then.
    Replaced _stored;
    /// For each hand-off not yet settled, oldest first, what the keys that it wrote held before it.
    std::deque<Replaced> _handedOff;
};

/// A table of at most one row, which is made with the key `NewId`. Reading a row that is not there throws.
template <class Row, int64_t NewId = 0>
class SingleRow {
public:
    explicit SingleRow(std::vector<StoredTable*>& registry) : _table(registry) {}

    explicit operator bool() const { return !_table.Empty(); }
    const Row* operator->() const { return &**this; }
    const Row& operator*() const {
        if (_table.Empty())
            throw SaveError(std::string(Row::TableName) + " has no row");
        return _table.All().front();
    }

    /// The row to change; one with default values is made when there is none.
    Row& Edit() { return _table.Edit(Id()); }
    /// The row to change, set back to its default values.
    Row& Renew() {
        Row row;
        row.id = Id();
        return _table.Put(std::move(row));
    }

private:
    int64_t Id() const { return *this ? (**this).id : NewId; }

    RowTable<Row> _table;
};

} // namespace LocalStorage
