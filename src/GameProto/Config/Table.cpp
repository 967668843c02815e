/*
 * Turns the JSON text of configuration tables into typed rows and checks them. ForEachRow parses a
 * text and hands each child of its root to a visitor as a RowReader, from which Field and Read
 * descend into the row. Nested readers point back at their parent, so an error can spell out the
 * whole path to a value. Keys into other tables are only collected on the way; CheckWhole looks
 * them up afterwards, when the tables exist.
 */
#include "GameProto/Config/Table.h"

#include "GameProto/Config/RowReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace GameConfig {

using Json = nlohmann::ordered_json;

RowReader::RowReader(const Json& value, std::string_view source, size_t row, References* references)
    : _value(&value), _name(source), _index(row), _references(references) {}

// The list of references is inherited, so a key found at any depth of a row ends up in the same
// list.
RowReader::RowReader(const Json* value, const RowReader& parent, std::string_view key, size_t index)
    : _value(value), _parent(&parent), _name(key), _index(index), _references(parent._references) {}

RowReader RowReader::Field(std::string_view key) const {
    Require(_value->is_object(), "expected an object");
    const auto found = _value->find(std::string(key));
    // A missing member still gets a reader, with a null value, so that the error names the
    // member's own place and not its parent's.
    const RowReader field(found == _value->end() ? nullptr : &*found, *this, key, 0);
    field.Require(field._value != nullptr, "missing");
    return field;
}

void RowReader::Read(int& value) const {
    Require(_value->is_number(), "expected a whole number");
    // Going through double accepts 3.0 as 3, while 3.5 is cut to 3 and then fails the last
    // comparison. The range check must precede the cast, which is undefined for a double that int
    // cannot hold.
    const double number = _value->get<double>();
    Require(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max(), "out of range");
    value = static_cast<int>(number);
    Require(value == number, "expected a whole number");
}

void RowReader::Read(float& value) const {
    Require(_value->is_number(), "expected a number");
    value = _value->get<float>();
}

void RowReader::Read(bool& value) const {
    Require(_value->is_boolean(), "expected true or false");
    value = _value->get<bool>();
}

void RowReader::Read(std::string& value) const {
    Require(_value->is_string(), "expected a text");
    value = _value->get<std::string>();
}

void RowReader::Read(int& value, const Column& column) const {
    Read(value);
    Keep(value, column);
    if (!column.keyOf.empty() && value >= 1 && _references) { // Below 1 names no row.
        // The root's name is the source. CheckWhole reports it as the table at fault, along with
        // the place, which is written out now because the readers are gone by then.
        const RowReader* root = this;
        while (root->_parent)
            root = root->_parent;
        _references->push_back({column.keyOf, value, root->_name, Place()});
    }
}

void RowReader::Read(float& value, const Column& column) const {
    Read(value);
    Keep(value, column);
}

void RowReader::Keep(double value, const Column& column) const {
    // Negating the comparison makes a NaN fail too. The message is formatted only after a failure,
    // not for each value.
    if (column.least && !(value >= *column.least))
        Require(false, fmt::format("{} is below {}", value, *column.least));
    if (column.most && !(value <= *column.most))
        Require(false, fmt::format("{} is above {}", value, *column.most));
}

bool RowReader::IsNull() const {
    return _value->is_null();
}

size_t RowReader::ListSize() const {
    Require(_value->is_array(), "expected a list");
    return _value->size();
}

// The index is not checked here: callers stay below ListSize, which has also made sure that the
// value is a list.
RowReader RowReader::Element(size_t index) const {
    return {&(*_value)[index], *this, {}, index};
}

// Built from the root down. For the second element of Items in row 3 of TbGoods, the root gives
// "TbGoods, row 3", Items adds ", field Items" and the nameless element adds "[1]". Rows count
// from 1, elements from 0.
std::string RowReader::Place() const {
    if (!_parent)
        return fmt::format("{}, row {}", _name, _index);
    if (_name.empty())
        return fmt::format("{}[{}]", _parent->Place(), _index);
    return fmt::format("{}{}{}", _parent->Place(), _parent->_parent ? "." : ", field ", _name);
}

void RowReader::Require(bool isMet, std::string_view problem) const {
    if (!isMet)
        throw TableError(fmt::format("{}: {}", Place(), problem));
}

void ForEachRow(std::string_view source, std::string_view json, const std::function<void(const RowReader&)>& visit,
                References* references) {
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return;

    // A syntax error says its line and column. A number too large for a double says nothing of where it is, so the
    // rows read so far tell which one holds it.
    size_t rowsRead = 0;
    const auto countRows = [&](int depth, Json::parse_event_t event, Json&) {
        // Depth 1 holds the root's children, so this counts each finished row, be it an object, a
        // list or a bare value. Key events are left out, or the members of a root object would
        // count twice.
        rowsRead += depth == 1 && (event == Json::parse_event_t::object_end ||
                                   event == Json::parse_event_t::array_end || event == Json::parse_event_t::value);
        return true;
    };
    Json root;
    try {
        root = Json::parse(json, countRows);
    } catch (const Json::parse_error& error) {
        throw TableError(fmt::format("{}: {}", source, error.what()));
    } catch (const Json::exception& error) {
        // With two rows finished, the number at fault is in row 3. This handler must come second,
        // as parse_error derives from exception.
        throw TableError(fmt::format("{}, row {}: {}", source, rowsRead + 1, error.what()));
    }
    // An object passes as well: the values of its members are then the rows, in file order.
    if (!root.is_structured())
        throw TableError(fmt::format("{}: expected a list of rows", source));

    size_t row = 0;
    for (const Json& child : root)
        visit(RowReader(child, source, ++row, references));
}

// Must run once the tables are all made, since a key may name one that is made later. Empty tables
// are looked for first, so that one is reported itself and not through a key that finds no row in
// it.
void TableSet::CheckWhole(const References& references) const {
    for (size_t i = 0; i < _tables.size(); ++i) {
        if (_required[i] && _tables[i]->RowCount() == 0)
            throw TableError(fmt::format("{}: there are no rows, and the game needs them", _tables[i]->Name()),
                             _tables[i]->Name());
    }
    for (const KeyReference& reference : references) {
        const auto table =
            std::ranges::find_if(_tables, [&](const auto& each) { return each->Name() == reference.table; });
        // A reference to an unknown table fails like one to a missing row. The error carries the
        // table that holds the key, not the one it points to.
        if (table == _tables.end() || !(*table)->HasKey(reference.key))
            throw TableError(fmt::format("{}: there is no {} row {}", reference.place, reference.table, reference.key),
                             reference.source);
    }
}

namespace Detail {

std::string KeyText(int key) {
    return std::to_string(key);
}

std::string KeyText(const std::string& key) {
    return fmt::format("\"{}\"", key);
}

std::string KeyText(const KeyPair& key) {
    return fmt::format("({}, {})", key.first, key.second);
}

void ThrowRepeatedKey(std::string_view table, size_t row, std::string_view field, const std::string& key) {
    throw TableError(fmt::format("{}, row {}, field {}: the key {} is repeated", table, row, field, key));
}

void ThrowMissingKey(std::string_view table, const std::string& key) {
    throw TableError(fmt::format("{} has no row with the key {}", table, key));
}

} // namespace Detail
} // namespace GameConfig
