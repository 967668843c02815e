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
    using std::runtime_error::runtime_error;
};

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
    void Add(std::unique_ptr<TableBase> table) { _tables.push_back(std::move(table)); }
    const TableBase& At(size_t position) const { return *_tables[position]; }

private:
    std::vector<std::unique_ptr<TableBase>> _tables;
};

} // namespace GameConfig
