// The recording reader on any text: a refusal is one bounded "line N: ..."
// message; a recording it accepts is one a replay can use whole: every line
// the replay reads decodes, and its options start a run.
#include "app/Recording.h"

#include <cmath>
#include <string>

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Text(data, size));
  std::string error;
  const auto rec = app::ParseRecording(text, error);
  if (!rec) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    FUZZ_CHECK(error.size() <= 300);
    return 0;
  }
  app::Options options;
  app::ApplyRecordedOptions(*rec, options);
  FUZZ_CHECK(options.width >= app::Options::kMinSide && options.width <= app::Options::kMaxSide);
  FUZZ_CHECK(options.height >= app::Options::kMinSide && options.height <= app::Options::kMaxSide);
  FUZZ_CHECK(!options.level || *options.level >= 1);
  for (const auto& e : rec->entries) {
    FUZZ_CHECK(e.frame >= 1 && e.frame <= rec->endFrame + 1);
    if (e.data.contains("in")) {
      const engine::Input::Event ev = app::InputEventOf(e.data);
      FUZZ_CHECK(std::isfinite(ev.position.x) && std::isfinite(ev.position.y));
    } else {
      const app::OutsideChange c = app::OutsideChangeOf(e.data);
      if (c.what == "size")
        FUZZ_CHECK(c.width >= app::Options::kMinSide && c.height >= app::Options::kMinSide);
    }
  }
  for (int64_t f = 0; f <= rec->endFrame + 1 && f < 4; ++f) {
    const float dt = rec->FrameLength(f);
    FUZZ_CHECK(dt > 0 && dt <= 1);
  }
  for (const auto& [from, dt] : rec->frameLengths) FUZZ_CHECK(dt > 0 && dt <= 1);
  return 0;
}
