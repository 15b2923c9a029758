// Numbers read from text the same way on every standard library and in any
// locale: std::from_chars, and for floating-point numbers a stand-in where a
// library lacks them. The command line, scripts and rich text use it.
#pragma once

#include <charconv>
#include <type_traits>

namespace engine {

// std::from_chars in the general format (optional '-', digits, point,
// exponent, "inf", "nan"); a value out of range is reported and not stored.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// The stand-in itself, on the C library's strtod: the same grammar and results.
std::from_chars_result FloatFromCharsByStrtod(const char* first, const char* last, float& value);
std::from_chars_result FloatFromCharsByStrtod(const char* first, const char* last, double& value);

// std::from_chars for integers (decimal) and floating-point numbers alike.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  if constexpr (std::is_floating_point_v<T>)
    return FloatFromChars(first, last, value);
  else
    return std::from_chars(first, last, value);
}

}  // namespace engine
