// The option reader on any command line (the input's NUL bytes separate the
// arguments): a wrong one is refused with one bounded message, an accepted
// one holds only values the game can start with.
#include "app/Options.h"

#include <cmath>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/services/LocalAdService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kMaxArgs = 64;
  std::vector<std::string> args{"stackmatch"};
  std::string_view text = fuzz::Text(data, size);
  while (!text.empty() && args.size() < kMaxArgs) {
    const size_t end = text.find('\0');
    args.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::string error;
  const auto o = app::ParseOptions(static_cast<int>(args.size()), argv.data(), error);
  if (!o) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(error.size() <= 200);
    return 0;
  }
  FUZZ_CHECK(o->width >= app::Options::kMinSide && o->width <= app::Options::kMaxSide);
  FUZZ_CHECK(o->height >= app::Options::kMinSide && o->height <= app::Options::kMaxSide);
  if (o->safeArea) {
    for (float v : {o->safeX, o->safeY, o->safeW, o->safeH}) FUZZ_CHECK(std::isfinite(v));
    FUZZ_CHECK(o->safeX + o->safeW <= o->width + 0.5f && o->safeY + o->safeH <= o->height + 0.5f);
  }
  FUZZ_CHECK(engine::LocalAdService::ParseMode(o->ads).has_value());
  FUZZ_CHECK(o->lang.size() <= app::Options::kMaxLangLength);
  if (o->audio) FUZZ_CHECK(*o->audio == "device" || *o->audio == "none" || *o->audio == "disk");
  return 0;
}
