#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GameConfig {

struct KeyReference;

/// What a column's numbers can mean beyond their type: the least and the most that they may be, and the table whose
/// key they are, where a number below 1 names no row. A value outside it is an error such as "TbSpinDraw, row 3, field
/// Weight: -5 is below 0".
struct Column {
    std::optional<double> least, most;
    std::string_view keyOf;
};

/// A JSON value and the way that leads to it. Reading is strict: a value that is missing or of another type throws a
/// TableError such as "TbGoods, row 3, field Counter.Coin: expected a whole number". Only deserializers need it.
class RowReader {
public:
    /// `row` counts from 1. The keys that the row names in other tables go to `references`, when given.
    RowReader(const nlohmann::ordered_json& value, std::string_view source, size_t row,
              std::vector<KeyReference>* references = nullptr);

    /// The member of this object. The result must not outlive this reader.
    RowReader Field(std::string_view key) const;

    void Read(int& value) const;
    void Read(float& value) const;
    void Read(bool& value) const;
    void Read(std::string& value) const;
    void Read(int& value, const Column& column) const;
    void Read(float& value, const Column& column) const;

    /// A column's bounds apply to each of the values.
    template <typename T, typename... Bounds>
    void Read(std::optional<T>& value, const Bounds&... column) const {
        if (!IsNull())
            Read(value.emplace(), column...);
    }

    template <typename T, typename... Bounds>
    void Read(std::vector<T>& values, const Bounds&... column) const {
        values.resize(ListSize());
        for (size_t i = 0; i < values.size(); ++i)
            Element(i).Read(values[i], column...);
    }

    /// An enumeration, as its number, or a nested value.
    template <typename T>
    void Read(T& value) const {
        if constexpr (std::is_enum_v<T>) {
            int number = 0;
            Read(number);
            value = static_cast<T>(number);
        } else {
            value = T::Deserialize(*this);
        }
    }

private:
    RowReader(const nlohmann::ordered_json* value, const RowReader& parent, std::string_view key, size_t index);

    bool IsNull() const;
    size_t ListSize() const;
    RowReader Element(size_t index) const;
    std::string Place() const;
    void Require(bool isMet, std::string_view problem) const;
    void Keep(double value, const Column& column) const;

    const nlohmann::ordered_json* _value;
    const RowReader* _parent = nullptr;
    std::string_view _name; // The source at the root, the key of a member, empty for a list's element.
    size_t _index;
    std::vector<KeyReference>* _references = nullptr;
};

} // namespace GameConfig
