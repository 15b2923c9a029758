// Numbers read from text: the library's from_chars and the strtod stand-in
// (the path of libraries without floating-point from_chars) give the same
// value, end and error on one table of texts.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "engine/NumberText.h"

namespace {

struct Reading {
  std::errc ec;
  size_t read;
  double value;
};

template <class T, class Read>
Reading ReadWith(const std::string& text, Read read) {
  T value = -7;  // untouched on failure
  const auto [end, ec] = read(text.data(), text.data() + text.size(), value);
  return {ec, static_cast<size_t>(end - text.data()), static_cast<double>(value)};
}

void ExpectSame(const Reading& a, const Reading& b, const std::string& text) {
  EXPECT_EQ(a.ec, b.ec) << text;
  EXPECT_EQ(a.read, b.read) << text;
  if (std::isnan(a.value))
    EXPECT_TRUE(std::isnan(b.value)) << text;
  else
    EXPECT_EQ(a.value, b.value) << text;
}

const char* const kTexts[] = {
    "0",      "1.5",    "-2.25",    "3e2",          "1E-3", ".5",  "5.",       "1e",
    "12abc",  "0x1p3",  "-0x10",    "inf",          "-inf", "nan", "infinity", "1e400",
    "-1e400", "1e-400", "",         " 1",           "+1",   "-",   "--1",      "abc",
    "1.2.3",  "0.1",    "16777217", "3.4028236e38", "1,5"};

TEST(NumberTextTest, TheStandInReadsAsFromCharsForFloats) {
  for (const char* text : kTexts) {
    const Reading standard = ReadWith<float>(
        text, [](const char* f, const char* l, float& v) { return std::from_chars(f, l, v); });
    const Reading standIn = ReadWith<float>(text, [](const char* f, const char* l, float& v) {
      return engine::FloatFromCharsByStrtod(f, l, v);
    });
    ExpectSame(standard, standIn, text);
  }
}

TEST(NumberTextTest, TheStandInReadsAsFromCharsForDoubles) {
  for (const char* text : kTexts) {
    const Reading standard = ReadWith<double>(
        text, [](const char* f, const char* l, double& v) { return std::from_chars(f, l, v); });
    const Reading standIn = ReadWith<double>(text, [](const char* f, const char* l, double& v) {
      return engine::FloatFromCharsByStrtod(f, l, v);
    });
    ExpectSame(standard, standIn, text);
  }
}

TEST(NumberTextTest, FromCharsTakesIntegersAndFloatsAlike) {
  const std::string text = "42";
  int i = 0;
  float f = 0;
  EXPECT_EQ(engine::FromChars(text.data(), text.data() + 2, i).ec, std::errc());
  EXPECT_EQ(engine::FromChars(text.data(), text.data() + 2, f).ec, std::errc());
  EXPECT_EQ(i, 42);
  EXPECT_EQ(f, 42.0F);
  const std::string fraction = "4.5";
  EXPECT_EQ(engine::FromChars(fraction.data(), fraction.data() + 3, i).ptr, fraction.data() + 1);
}

}  // namespace
