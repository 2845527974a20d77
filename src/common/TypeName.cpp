/*
 * Turns a type_info into readable text: the C++ ABI demangler spells out the name, then a scan
 * drops the leading namespaces.
 */
#include "common/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Cobaltine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the deleter must be free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // A failed demangle falls back to the raw name.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledName(type);
    // Cut the namespace of the outermost name: "A::B::C<D::E>" -> "C<D::E>".
    int depth = 0;
    size_t start = 0;
    // For "A::B::C" start goes 0, 3, 6; a name without "::" stays whole.
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

} // namespace Cobaltine
