// Numbers read from text: the library's path and the strtod stand-in (the
// path of libraries without floating-point from_chars) both give the values,
// ends and errors that libstdc++'s from_chars gives, on one table of texts.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/NumberText.h"

namespace {

// Reads each text in kCases four times, by FloatFromChars and by FloatFromCharsByStrtod, once as
// float and once as double. ExpectReads compares the error, the number of characters used and the
// value that is left. The table holds separate results for the two types, since one text can fit a
// double and overflow a float. A second test reads whole numbers and a fraction through FromChars.
constexpr std::errc kOk{};
constexpr std::errc kBad = std::errc::invalid_argument;
constexpr std::errc kRange = std::errc::result_out_of_range;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kUntouched = -7;  // the value before a read; a failed read leaves it

// The read counts are characters used from the start of the text. A text out of range is still
// used up, so "1e400" counts 5 although its value stays untouched; an invalid one counts 0.
struct Case {
  const char* text;
  std::errc floatError;
  int floatRead;
  float floatValue;
  std::errc doubleError;
  int doubleRead;
  double doubleValue;
};

const Case kCases[] = {
    {"0", kOk, 1, 0, kOk, 1, 0},
    {"1.5", kOk, 3, 1.5F, kOk, 3, 1.5},
    {"-2.25", kOk, 5, -2.25F, kOk, 5, -2.25},
    {"3e2", kOk, 3, 300, kOk, 3, 300},
    {"1E-3", kOk, 4, 0x1.0624dep-10F, kOk, 4, 0x1.0624dd2f1a9fcp-10},
    {".5", kOk, 2, 0.5F, kOk, 2, 0.5},
    {"5.", kOk, 2, 5, kOk, 2, 5},
    {"1e", kOk, 1, 1, kOk, 1, 1},
    {"12abc", kOk, 2, 12, kOk, 2, 12},
    {"0x1p3", kOk, 1, 0, kOk, 1, 0},
    {"-0x10", kOk, 2, -0.0F, kOk, 2, -0.0},
    {"inf", kOk, 3, kInf, kOk, 3, kInf},
    {"-inf", kOk, 4, -kInf, kOk, 4, -kInf},
    {"nan", kOk, 3, kNan, kOk, 3, kNan},
    {"infinity", kOk, 8, kInf, kOk, 8, kInf},
    {"1e400", kRange, 5, kUntouched, kRange, 5, kUntouched},
    {"-1e400", kRange, 6, kUntouched, kRange, 6, kUntouched},
    {"1e-400", kRange, 6, kUntouched, kRange, 6, kUntouched},
    {"", kBad, 0, kUntouched, kBad, 0, kUntouched},
    {" 1", kBad, 0, kUntouched, kBad, 0, kUntouched},
    {"+1", kBad, 0, kUntouched, kBad, 0, kUntouched},
    {"-", kBad, 0, kUntouched, kBad, 0, kUntouched},
    {"--1", kBad, 0, kUntouched, kBad, 0, kUntouched},
    {"abc", kBad, 0, kUntouched, kBad, 0, kUntouched},
    {"1.2.3", kOk, 3, 0x1.333334p+0F, kOk, 3, 0x1.3333333333333p+0},
    {"0.1", kOk, 3, 0x1.99999ap-4F, kOk, 3, 0x1.999999999999ap-4},
    {"16777217", kOk, 8, 0x1p+24F, kOk, 8, 0x1.000001p+24},
    {"3.4028236e38", kRange, 12, kUntouched, kOk, 12, 0x1.ffffff514a7bcp+127},
    {"1,5", kOk, 1, 1, kOk, 1, 1},
};

template <class T, class Read>
void ExpectReads(const Read& read, const char* text, std::errc error, int count, T expected) {
  const std::string s = text;
  // -7 is exact in both types, so a failed read can be checked with plain equality.
  T value = kUntouched;
  const auto [end, ec] = read(s.data(), s.data() + s.size(), value);
  EXPECT_EQ(ec, error) << text;
  EXPECT_EQ(end - s.data(), count) << text;
  // NaN compares unequal even to itself, so it needs its own check.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(value)) << text;
  } else {
    EXPECT_EQ(value, expected) << text;
    // -0.0 == 0.0 holds, so only the sign bit tells the result of "-0x10" from a plain zero.
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << text;
  }
}

TEST(NumberTextTest, BothPathsReadTheTable) {
  for (const Case& c : kCases) {
    // The generic reference lets one lambda serve both the float and the double reads.
    const auto library = [](const char* f, const char* l, auto& v) {
      return engine::FloatFromChars(f, l, v);
    };
    const auto standIn = [](const char* f, const char* l, auto& v) {
      return engine::FloatFromCharsByStrtod(f, l, v);
    };
    ExpectReads<float>(library, c.text, c.floatError, c.floatRead, c.floatValue);
    ExpectReads<float>(standIn, c.text, c.floatError, c.floatRead, c.floatValue);
    ExpectReads<double>(library, c.text, c.doubleError, c.doubleRead, c.doubleValue);
    ExpectReads<double>(standIn, c.text, c.doubleError, c.doubleRead, c.doubleValue);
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
  // An integer read of "4.5" stops at the point, one character in.
  EXPECT_EQ(engine::FromChars(fraction.data(), fraction.data() + 3, i).ptr, fraction.data() + 1);
}

}  // namespace
