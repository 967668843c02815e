#pragma once

#include "GameProto/Config/TableSet.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace GameConfig {

class RowReader;

template <typename Row>
using RowDeserializer = Row (*)(const RowReader&);

/// Calls `visit` with each child of the root of `json`; a blank text has none. `source` names the data in errors.
/// The keys that rows name in other tables go to `references`, when given.
void ForEachRow(std::string_view source, std::string_view json, const std::function<void(const RowReader&)>& visit,
                References* references = nullptr);

/// The rows of a JSON text in their order. Throws TableError at the first missing or mistyped field, or a number
/// outside its column's range.
template <typename Row>
std::vector<Row> ReadRows(std::string_view source, std::string_view json, RowDeserializer<Row> deserialize,
                          References* references = nullptr) {
    std::vector<Row> rows;
    ForEachRow(
        source, json, [&](const RowReader& reader) { rows.push_back(deserialize(reader)); }, references);
    return rows;
}

namespace Detail {

using KeyPair = std::pair<int, int>;

struct KeyHash {
    template <typename Key>
    size_t operator()(const Key& key) const {
        return std::hash<Key>()(key);
    }
    size_t operator()(const KeyPair& key) const {
        return std::hash<uint64_t>()(static_cast<uint64_t>(key.first) << 32 | static_cast<uint32_t>(key.second));
    }
};

std::string KeyText(int key);
std::string KeyText(const std::string& key);
std::string KeyText(const KeyPair& key);
template <typename Enum>
requires std::is_enum_v<Enum> std::string KeyText(Enum key) {
    return KeyText(static_cast<int>(key));
}

[[noreturn]] void ThrowRepeatedKey(std::string_view table, size_t row, std::string_view field, const std::string& key);
[[noreturn]] void ThrowMissingKey(std::string_view table, const std::string& key);

} // namespace Detail

/// The same, but each row's key is checked as soon as the row is read, so that a repeated key is reported before any
/// broken row that follows it.
template <typename Key, typename Row>
std::vector<Row> ReadRows(std::string_view source, std::string_view json, RowDeserializer<Row> deserialize,
                          std::string_view keyName, Key Row::*key, References* references = nullptr) {
    std::vector<Row> rows;
    std::unordered_set<Key, Detail::KeyHash> keys;
    ForEachRow(
        source, json,
        [&](const RowReader& reader) {
            rows.push_back(deserialize(reader));
            if (!keys.insert(rows.back().*key).second)
                Detail::ThrowRepeatedKey(source, rows.size(), keyName, Detail::KeyText(rows.back().*key));
        },
        references);
    return rows;
}

/// Finds rows by a field whose values are unique. The rows must outlive it and stay where they are.
template <typename Key, typename Row>
class RowIndex {
public:
    using Map = std::unordered_map<Key, const Row*, Detail::KeyHash>;

    template <typename KeyOf>
    RowIndex(std::string_view table, std::string_view field, const std::vector<Row>& rows, KeyOf keyOf) {
        for (const Row& row : rows) {
            const Key key = std::invoke(keyOf, row);
            if (!_map.emplace(key, &row).second)
                Detail::ThrowRepeatedKey(table, _map.size() + 1, field, Detail::KeyText(key));
        }
    }

    const Row* Find(const Key& key) const {
        const auto found = _map.find(key);
        return found == _map.end() ? nullptr : found->second;
    }

    const Map& Rows() const { return _map; }

private:
    Map _map;
};

/// The rows of a table in file order. Pointers and references to rows stay good for the whole run.
template <typename Row>
class RowList : public TableBase {
public:
    const std::vector<Row>& DataList() const { return _dataList; }

    /// The first row in file order that `matches`, or null.
    template <typename Predicate>
    const Row* FindFirst(Predicate matches) const {
        for (const Row& row : _dataList) {
            if (matches(row))
                return &row;
        }
        return nullptr;
    }

    /// Every row that `matches`, in file order.
    template <typename Predicate>
    std::vector<const Row*> FindAll(Predicate matches) const {
        std::vector<const Row*> rows;
        for (const Row& row : _dataList) {
            if (matches(row))
                rows.push_back(&row);
        }
        return rows;
    }

    size_t RowCount() const override { return _dataList.size(); }

    void TranslateText([[maybe_unused]] const Translator& translator) override {
        if constexpr (requires(Row & row) { row.TranslateText(translator); }) {
            for (Row& row : _dataList)
                row.TranslateText(translator);
        }
    }

protected:
    RowList(std::string_view name, std::vector<Row> rows) : TableBase(name), _dataList(std::move(rows)) {}

private:
    std::vector<Row> _dataList;
};

/// A table whose rows are identified by one field.
template <typename Key, typename Row>
class Table : public RowList<Row> {
public:
    Table(std::string_view name, std::string_view json, RowDeserializer<Row> deserialize, std::string_view keyName,
          Key Row::*key, References* references = nullptr)
        : RowList<Row>(name, ReadRows(name, json, deserialize, keyName, key, references)),
          _index(name, keyName, this->DataList(), key) {}

    bool HasKey([[maybe_unused]] int key) const override {
        if constexpr (std::is_same_v<Key, int> || std::is_enum_v<Key>)
            return _index.Find(static_cast<Key>(key)) != nullptr;
        else
            return false;
    }

    /// In no particular order: walk DataList where order matters.
    const typename RowIndex<Key, Row>::Map& DataMap() const { return _index.Rows(); }

    /// Null when the key has no row.
    const Row* GetOrDefault(const Key& key) const { return _index.Find(key); }

    /// Throws TableError when the key has no row.
    const Row& Get(const Key& key) const {
        const Row* row = _index.Find(key);
        if (!row)
            Detail::ThrowMissingKey(this->Name(), Detail::KeyText(key));
        return *row;
    }

    const Row& operator[](const Key& key) const { return Get(key); }

private:
    RowIndex<Key, Row> _index;
};

/// A table whose rows are identified by two integer fields together.
template <typename Row>
class PairKeyedTable : public RowList<Row> {
public:
    PairKeyedTable(std::string_view name, std::string_view json, RowDeserializer<Row> deserialize,
                   std::string_view keyName, int Row::*first, int Row::*second, References* references = nullptr)
        : RowList<Row>(name, ReadRows(name, json, deserialize, references)),
          _index(name, keyName, this->DataList(),
                 [=](const Row& row) { return Detail::KeyPair(row.*first, row.*second); }) {}

    /// Null when the pair has no row.
    const Row* Get(int first, int second) const { return _index.Find({first, second}); }

private:
    RowIndex<Detail::KeyPair, Row> _index;
};

} // namespace GameConfig
