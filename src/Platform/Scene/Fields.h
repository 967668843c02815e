#pragma once

#include "Platform/Core/EnumNames.h"
#include "Platform/Core/Signal.h"
#include "Platform/Resource/DataNode.h"
#include "Platform/Scene/Node.h"

#include <any>
#include <map>
#include <optional>

namespace Platform {

class Fields;

/// Where a field is being read: on which node of which template instance. Both are null in a data asset.
struct FieldContext {
    Node* node = nullptr;
    Node* root = nullptr;

    /// The node that "@Path" names, looked for under `node` and then under each of its ancestors up to `root`.
    Node& Resolve(std::string_view reference) const;
};

/// Which copy stands for which original while a subtree is cloned.
class CloneMap {
public:
    void Add(const Object& original, Object& copy) { _copies[original.Identity()] = &copy; }

    /// A reference to something outside the subtree stays as it is.
    template <class T>
    Ref<T> operator()(const Ref<T>& original) const {
        const auto found = _copies.find(original.Identity());
        return found == _copies.end() ? original : Ref<Object>(found->second).As<T>();
    }

private:
    std::map<ObjectId, Object*> _copies;
};

/// Teaches templates a type. A specialisation has
///
///     static void Read(T& value, std::string_view text, const FieldContext& context);   // throws on bad text
///
/// and, only when assignment is not the way to clone it, `static void Copy(T& to, const T& from, const CloneMap&)`.
/// A struct needs none: with a `Describe(Fields&)` of its own it is read from a child element named like the field,
/// and a vector of such structs from one element each.
template <class T>
struct FieldCodec;

template <class T>
concept Described = requires(T& value, Fields& fields) {
    value.Describe(fields);
};

/// The named fields and methods of one object, as its `Describe` lists them:
///
///     void UIAlert::Describe(Fields& fields) {
///         BaseDialog::Describe(fields);
///         fields("titleText", _titleText)("delay", _delay);
///         fields.Method("OnClickConfirm", this, &UIAlert::OnClickConfirm);
///     }
class Fields {
public:
    template <Described T>
    static Fields Of(T& object) {
        Fields fields;
        object.Describe(fields);
        return fields;
    }

    /// `name` is a literal.
    template <class T>
    Fields& operator()(std::string_view name, T& value) {
        _fields.push_back({name, &value, ReadText<T>, ReadElement<T>, CopyValue<T>});
        return *this;
    }

    /// Offers a method to the `Event` fields of this node and its descendants.
    template <class T, class Base, class... Args>
    Fields& Method(std::string_view name, T* object, void (Base::*method)(Args...)) {
        using Call = std::function<void(const std::decay_t<Args>&...)>;
        _methods.emplace_back(name, Call([object, method](const auto&... args) { (object->*method)(args...); }));
        return *this;
    }

    /// Sets the fields from an element's attributes and children. Throws, with file and line, on a name that is no
    /// field or a value that does not fit.
    void Read(const DataNode& element, const FieldContext& context = {}) const;

    /// Both describe objects of the same type.
    void CopyFrom(const Fields& original, const CloneMap& map) const;

    /// A `std::function` that takes the method's arguments by const reference. Throws for an unknown name.
    const std::any& FindMethod(std::string_view name) const;

    /// Clones one value, remapping the references in it.
    template <class T>
    static void Copy(T& to, const T& from, const CloneMap& map) {
        if constexpr (Described<T>) {
            if constexpr (std::is_copy_assignable_v<T>)
                to = from;
            Of(to).CopyFrom(Of(const_cast<T&>(from)), map);
        } else if constexpr (requires { FieldCodec<T>::Copy(to, from, map); }) {
            FieldCodec<T>::Copy(to, from, map);
        } else {
            to = from;
        }
    }

private:
    struct Field {
        std::string_view name;
        void* value;
        void (*readText)(void*, std::string_view, const FieldContext&);
        bool (*readElement)(void*, const DataNode&, const FieldContext&);
        void (*copy)(void*, const void*, const CloneMap&);
    };

    template <class T>
    static constexpr bool IsElementList = requires(T list) {
        requires Described<std::decay_t<decltype(list.emplace_back())>>;
    };

    template <class T>
    static void ReadText(void* value, std::string_view text, const FieldContext& context) {
        if constexpr (Described<T> || IsElementList<T>)
            throw Error("must be written as an element");
        else
            FieldCodec<T>::Read(*static_cast<T*>(value), text, context);
    }

    template <class T>
    static bool ReadElement(void* value, const DataNode& element, const FieldContext& context) {
        if constexpr (Described<T>)
            Of(*static_cast<T*>(value)).Read(element, context);
        else if constexpr (IsElementList<T>)
            Of(static_cast<T*>(value)->emplace_back()).Read(element, context);
        return Described<T> || IsElementList<T>;
    }

    template <class T>
    static void CopyValue(void* to, const void* from, const CloneMap& map) {
        Copy(*static_cast<T*>(to), *static_cast<const T*>(from), map);
    }

    const Field& FindField(std::string_view name, const DataNode& element, const SourcePlace& place) const;

    std::vector<Field> _fields;
    std::vector<std::pair<std::string_view, std::any>> _methods;
};

/// Reads `text` as a `T`, for codecs that are made of others.
template <class T>
T ReadField(std::string_view text, const FieldContext& context = {}) {
    T value{};
    FieldCodec<T>::Read(value, text, context);
    return value;
}

/// The method that an `Event` field names, as "Component.Method".
struct MethodBinding {
    Ref<Component> target;
    std::string method;

    /// The component is looked for on the field's node and then on its ancestors.
    static MethodBinding Resolve(std::string_view text, const FieldContext& context);
    MethodBinding Remapped(const CloneMap& map) const;
    std::any Function() const;
};

/// A signal that a template can bind: `onClick="UIAlert.OnClickConfirm"`. The method takes all of the event's
/// arguments or none. A clone keeps that binding, but not the listeners that code connected.
template <class... Args>
class Event : public Signal<Args...> {
    friend struct FieldCodec<Event>;

    void Bind(MethodBinding binding) {
        const std::any function = binding.Function();
        if (const auto* full = std::any_cast<std::function<void(const std::decay_t<Args>&...)>>(&function))
            this->Connect(binding.target, *full);
        else if (const auto* bare = std::any_cast<std::function<void()>>(&function))
            this->Connect(binding.target, [call = *bare](Args...) { call(); });
        else
            throw Error("{} takes other arguments than this event gives", binding.method);
        _binding = std::move(binding);
    }

    MethodBinding _binding;
};

template <class... Args>
struct FieldCodec<Event<Args...>> {
    static void Read(Event<Args...>& event, std::string_view text, const FieldContext& context) {
        if (!text.empty())
            event.Bind(MethodBinding::Resolve(text, context));
    }
    static void Copy(Event<Args...>& to, const Event<Args...>& from, const CloneMap& map) {
        if (from._binding.target)
            to.Bind(from._binding.Remapped(map));
    }
};

/// "true" or "false".
template <>
struct FieldCodec<bool> {
    static void Read(bool& value, std::string_view text, const FieldContext&);
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& value, std::string_view text, const FieldContext&) { value = text; }
};

/// "x y", or one number for both.
template <>
struct FieldCodec<Vec2> {
    static void Read(Vec2& value, std::string_view text, const FieldContext&);
};

/// "#rrggbb" or "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(Color& value, std::string_view text, const FieldContext&);
};

template <class T>
requires std::is_arithmetic_v<T>
struct FieldCodec<T> {
    static void Read(T& value, std::string_view text, const FieldContext&) {
        const std::optional<T> number = ParseNumber<T>(Trim(text));
        if (!number)
            throw Error("\"{}\" is not a fitting number", text);
        value = *number;
    }
};

/// A name given by `ENUM_NAMES`, or a number.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static void Read(E& value, std::string_view text, const FieldContext&) {
        std::optional<E> parsed;
        if constexpr (NamedEnum<E>)
            parsed = ParseEnum<E>(text);
        if (const auto number = ParseNumber<int>(text))
            parsed = static_cast<E>(*number);
        if (!parsed)
            throw Error("\"{}\" is no {}", text, TypeName(typeid(E)));
        value = *parsed;
    }
};

/// "@Path" for a node or a component on it, "@." for the own node, the empty text for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& value, std::string_view text, const FieldContext& context) {
        if (text.empty())
            value = {};
        else if constexpr (std::is_same_v<T, Node>)
            value = context.Resolve(text);
        else if (!(value = context.Resolve(text).GetComponent<T>()))
            throw Error("{} has no {}", text, TypeName(typeid(T)));
    }
    static void Copy(Ref<T>& to, const Ref<T>& from, const CloneMap& map) { to = map(from); }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(std::optional<T>& value, std::string_view text, const FieldContext& context) {
        FieldCodec<T>::Read(value.emplace(), text, context);
    }
};

/// Items separated by commas.
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& list, std::string_view text, const FieldContext& context) {
        list.clear();
        if (Trim(text).empty())
            return;
        for (const std::string_view item : Split(text, ','))
            list.push_back(ReadField<T>(Trim(item), context));
    }
    static void Copy(std::vector<T>& to, const std::vector<T>& from, const CloneMap& map) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            Fields::Copy(to[i], from[i], map);
    }
};

} // namespace Platform
