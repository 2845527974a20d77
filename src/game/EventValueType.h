#pragma once
// The declared type of one payload value of an event. A value matches when it holds exactly that
// type (std::any compares the exact type: no conversion, no base class) and is not none: an empty
// value, or a null pointer when the declared type is a pointer, matches nothing.
#include <any>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Cobaltine {

class EventValueType {
public:
    template <class T> static EventValueType Of() {
        return EventValueType(typeid(T), [](const std::any& value) {
            if constexpr (std::is_pointer_v<T>)
                return std::any_cast<T>(value) == nullptr;
            else
                return false;
        });
    }

    std::type_index Type() const { return type; }
    bool Matches(const std::any& value) const {
        return value.has_value() && std::type_index(value.type()) == type && !isNone(value);
    }

private:
    using NoneTest = bool (*)(const std::any& valueOfThisType);
    EventValueType(const std::type_info& t, NoneTest test) : type(t), isNone(test) {}

    std::type_index type;
    NoneTest isNone;
};

} // namespace Cobaltine
