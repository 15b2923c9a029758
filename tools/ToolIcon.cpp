// stackmatch-tool icon SIZE FILE: the desktop icon (the game's own tile art)
// as a SIZE x SIZE PNG, for the installed hicolor icons.
#include <charconv>
#include <cstdio>
#include <string>

#include "ToolCommands.h"
#include "app/art/Art.h"
#include "engine/render/PngFile.h"

namespace tools {

namespace {

const char* kUsage =
    "Usage: stackmatch-tool icon SIZE FILE\n"
    "  writes the game's desktop icon, SIZE x SIZE pixels (16 to 1024), as a PNG file\n";

}  // namespace

int RunIcon(const Args& args) {
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (args.size() != 2) return UsageError("icon needs a size and a file", kUsage);
  int size = 0;
  const std::string& text = args[0];
  if (auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
      ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024)
    return UsageError("the size is a whole number of pixels from 16 to 1024, not \"" + text + "\"",
                      kUsage);
  const engine::Bitmap icon = app::art::DesktopIcon(size);
  std::string error;
  if (!engine::WritePng(args[1], icon.pixels.data(), icon.width, icon.height,
                        icon.width * static_cast<int>(sizeof(uint32_t)), error)) {
    std::fprintf(stderr, "stackmatch-tool: cannot write %s: %s\n", args[1].c_str(), error.c_str());
    return kExitProblem;
  }
  return kExitOk;
}

}  // namespace tools
