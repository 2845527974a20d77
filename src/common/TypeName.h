#pragma once
// A readable name for a type: the demangled name without its namespaces ("GameManager").
#include <string>
#include <typeinfo>

namespace Cobaltine {

std::string DemangledName(const std::type_info& type);
// DemangledName without namespaces or template arguments' namespaces.
std::string ShortTypeName(const std::type_info& type);

template <class T> std::string TypeNameOf() { return ShortTypeName(typeid(T)); }

} // namespace Cobaltine
