/*
 * Reads floating-point numbers under the contract of std::from_chars. FloatFromChars forwards to
 * the library where its feature macro announces support and to ByStrtod elsewhere.
 * FloatFromCharsByStrtod is built in both cases, so the substitute can be called directly even
 * where the library has its own.
 */
#include "engine/NumberText.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

template <class T>
std::from_chars_result ByStrtod(const char* first, const char* last, T& value) {
  // strtod also takes spaces, '+' and hexadecimal; from_chars takes none.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // A letter is let through for "inf" and "nan"; for other words strtod consumes nothing and the
  // check after the call refuses them.
  if (p == last || !(IsDigit(*p) || *p == '.' || IsLetter(*p)))
    return {first, std::errc::invalid_argument};
  // "0x1p3" is the number 0 followed by text.
  const char* end = last;
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) end = p + 1;
  const std::string text(first, end);  // strtod needs the terminating zero
  char* stop = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would be
  // misread.
  errno = 0;
  T v{};
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(text.c_str(), &stop);
  else
    v = std::strtod(text.c_str(), &stop);
  if (stop == text.c_str()) return {first, std::errc::invalid_argument};
  // stop points into the copy, so its offset is carried back to the caller's range: for "1.5px" it
  // is 3.
  const char* read = first + (stop - text.c_str());
  // Leaves value untouched, yet read lies past the number: "1e999" moves it by five.
  if (errno == ERANGE) return {read, std::errc::result_out_of_range};
  value = v;
  return {read, std::errc()};
}

}  // namespace

std::from_chars_result FloatFromCharsByStrtod(const char* first, const char* last, float& value) {
  return ByStrtod(first, last, value);
}
std::from_chars_result FloatFromCharsByStrtod(const char* first, const char* last, double& value) {
  return ByStrtod(first, last, value);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
// This standard library reads no floating-point numbers with from_chars.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return ByStrtod(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return ByStrtod(first, last, value);
}
#endif

}  // namespace engine
