#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace GameConfig {

class TableSet;

/// Broken table data, or a strict lookup of a key that has no row. The message names the table, row and field.
class TableError : public std::runtime_error {
public:
    /// `table` names the table at fault where that is not the one being read, as when a row names a missing key.
    explicit TableError(const std::string& message, std::string_view table = {})
        : std::runtime_error(message), _table(table) {}

    std::string_view Table() const { return _table; }

private:
    std::string _table;
};

/// A key that a row names in another table, found while reading it and looked up once all tables are read.
struct KeyReference {
    std::string_view table; // the table whose key it is
    int key;
    std::string_view source; // the table of the row that names it
    std::string place;       // "TbCollection, row 3, field Id"
};
using References = std::vector<KeyReference>;

/// Gives the JSON text of a table by its asset name ("merge_tbgoods"). The empty text makes an empty table.
using TableLoader = std::function<std::string(const std::string& jsonName)>;

/// Maps a text key and the text that a row holds now to the text that it should hold.
using Translator = std::function<std::string(const std::string& key, const std::string& text)>;

/// What all tables have in common, whatever their rows.
class TableBase {
public:
    explicit TableBase(std::string_view name) : _name(name) {}
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;
    virtual ~TableBase() = default;

    std::string_view Name() const { return _name; }
    virtual size_t RowCount() const = 0;
    /// Whether a row has this key; false for a table keyed otherwise than by one number.
    virtual bool HasKey([[maybe_unused]] int key) const { return false; }

    /// Hands `translator` to each row that holds translated text of its own.
    virtual void TranslateText(const Translator& translator) = 0;

private:
    std::string_view _name;
};

/// Owns the tables, in load order.
class TableSet {
public:
    void TranslateText(const Translator& translator) {
        for (const auto& table : _tables)
            table->TranslateText(translator);
    }

protected:
    /// A table without which the game cannot work: a missing or empty file of it is an error, not an empty table.
    static constexpr bool Required = true;

    void Add(std::unique_ptr<TableBase> table, bool isRequired = false) {
        _tables.push_back(std::move(table));
        _required.push_back(isRequired);
    }
    const TableBase& At(size_t position) const { return *_tables[position]; }
    /// Throws TableError, naming the table at fault, at the first required table without rows, then at the first
    /// reference to a key that its table lacks.
    void CheckWhole(const References& references) const;

private:
    std::vector<std::unique_ptr<TableBase>> _tables;
    std::vector<bool> _required;
};

} // namespace GameConfig
