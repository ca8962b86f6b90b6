// std::bit_cast where the standard library predates it (emscripten 3.1.6's libc++),
// from the compiler's builtin; force-included into the page's build only.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
