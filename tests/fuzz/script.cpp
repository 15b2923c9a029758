// The script reader on any text, line by line: every line is a command, a
// blank, or one bounded message, and a command's numbers are within the
// ranges the runner relies on.
#include <cmath>
#include <string>

#include "FuzzCheck.h"
#include "app/ScriptRunner.h"

namespace {

void CheckLine(std::string_view line) {
  using K = app::ScriptCommand::Kind;
  const app::ScriptLine parsed = app::ParseScriptLine(line);
  FUZZ_CHECK(!(parsed.command && !parsed.error.empty()));
  // A message quotes a bounded part of what it read, however long the line.
  FUZZ_CHECK(parsed.error.size() <= 200);
  if (!parsed.command) return;
  const app::ScriptCommand& c = *parsed.command;
  // Everything after '#' is a comment.
  FUZZ_CHECK(line.find('#') == std::string_view::npos ||
             app::ParseScriptLine(line.substr(0, line.find('#'))).command.has_value());
  switch (c.kind) {
    case K::wait:
      FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0 &&
                 c.seconds <= app::ScriptRunner::kMaxWaitSeconds);
      break;
    case K::frames:
      FUZZ_CHECK(c.frameCnt >= 0 && c.frameCnt <= app::ScriptRunner::kMaxFrames);
      break;
    case K::down:
    case K::move:
      FUZZ_CHECK(std::isfinite(c.point.x) && std::isfinite(c.point.y));
      break;
    case K::wheel:
      FUZZ_CHECK(std::isfinite(c.point.x) && std::isfinite(c.point.y));
      FUZZ_CHECK(c.notches >= -100 && c.notches <= 100);
      break;
    case K::call:
    case K::key:
    case K::screenshot:
      FUZZ_CHECK(!c.text.empty());
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = fuzz::Text(data, size);
  while (true) {
    const size_t end = text.find('\n');
    CheckLine(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return 0;
}
