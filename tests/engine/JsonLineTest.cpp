// The direct JSON writer against nlohmann's dump() of the same values:
// numbers, escapes, UTF-8, nesting and the separators between them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/JsonLine.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(JsonLine, WritesWhatDumpWritesForTheSameValues) {
  const double doubles[] = {0.0,   -0.0,          3.0,  0.1, 1.0 / 3, -2.5e-7,
                            1e300, 123456789.125, 0.1f, NAN, INFINITY};
  const int64_t ints[] = {0, -1, 42, std::numeric_limits<int64_t>::min(),
                          std::numeric_limits<int64_t>::max()};
  // These double as keys below, so they must differ: a repeat would be held once in the tree but
  // written twice. The zero byte needs the count form, as a literal would end at it.
  const std::string texts[] = {"",
                               "plain",
                               "q\"b\\s/",
                               "\b\f\n\r\t",
                               std::string("\x01\x1f\x7f", 3),
                               std::string(1, '\0'),
                               "Größe ✓ 🍎"};
  engine::JsonLine w;
  // ordered_json keeps insertion order, so both sides get the same keys in the same order; plain
  // json would sort them.
  Json tree = Json::object();
  w.BeginObject();
  w.Key("doubles").BeginArray();
  Json& d = tree["doubles"] = Json::array();
  for (double v : doubles) {
    w.Double(v);
    d.push_back(v);
  }
  w.EndArray().Key("ints").BeginArray();
  // ordered_json keeps its members in a vector, so adding a key can move them: `d` must not be
  // used from here on.
  Json& i = tree["ints"] = Json::array();
  for (int64_t v : ints) {
    w.Int(v);
    i.push_back(v);
  }
  w.EndArray().Key("texts").BeginObject();
  Json& t = tree["texts"] = Json::object();
  for (const std::string& v : texts) {
    w.Key(v).Str(v);
    t[v] = v;
  }
  w.EndObject().Key("empty").BeginObject().EndObject().Key("none").BeginArray().EndArray();
  tree["empty"] = Json::object();
  tree["none"] = Json::array();
  w.Key("flags").BeginArray().Bool(true).Bool(false).Null().StrOrNull(nullptr).StrOrNull("x");
  tree["flags"] = Json::array({true, false, nullptr, nullptr, "x"});
  w.EndArray().Key("tree").Value(Json{{"a", {1, 2.5}}, {"b", nullptr}});
  tree["tree"] = Json{{"a", {1, 2.5}}, {"b", nullptr}};
  w.EndObject();
  EXPECT_EQ(w.text(), tree.dump());
}

TEST(JsonLine, TextThatIsNotUtf8FailsAsDumpFails) {
  engine::JsonLine w;
  // 0xff occurs nowhere in UTF-8. The space after it ends the hex escape, which would otherwise
  // swallow the b.
  EXPECT_THROW(w.Str("bad \xff byte"), nlohmann::json::type_error);
}

TEST(JsonLine, HundredthsAreWrittenAsTheRoundedDoubleIs) {
  // Screen coordinates and the like: every hundredth over a wide range, both
  // signs, and values between them (floats, as the snapshot's are).
  auto same = [](double v) {
    engine::JsonLine a, b;
    a.Hundredths(v);
    // Halves round away from zero: 0.005 gives 0.5, then 1, then 0.01, while -0.001 ends as -0.0,
    // its sign kept.
    b.Double(std::round(v * 100) / 100);
    return a.text() == b.text() ? std::string() : a.text() + " vs " + b.text();
  };
  for (int n = -300000; n <= 300000; ++n) {
    const std::string diff = same(n / 100.0);
    ASSERT_TRUE(diff.empty()) << n << ": " << diff;
  }
  uint64_t seed = 99;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits over 2^53 give 0 up to but not including 1, so f runs from about -1500 to
    // 3500. The fixed seed repeats the same values each run.
    const double unit = static_cast<double>(seed >> 11) / static_cast<double>(1ull << 53);
    const float f = static_cast<float>((unit - 0.3) * 5000);
    const std::string diff = same(f);
    ASSERT_TRUE(diff.empty()) << f << ": " << diff;
  }
  // The edges: halves, negative zero, values that are not finite, and sizes whose hundredths pass
  // a 64-bit integer's range (1e20 * 100 is 1e22).
  for (const double v : {-0.001, 0.004, 0.005, -0.005, 1e13, -1e13, 1e15, 1e20, 123456789012.345,
                         std::nan(""), std::numeric_limits<double>::infinity()}) {
    const std::string diff = same(v);
    EXPECT_TRUE(diff.empty()) << v << ": " << diff;
  }
}

}  // namespace
