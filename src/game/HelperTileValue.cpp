// The tile entry reader of the helper, in a file of its own: the level
// checks and the entry fuzzer use it without the rest of the game.
#include <charconv>
#include <stdexcept>

#include "game/Helper.h"

namespace game {

std::vector<int> Helper::GetTileValue(const std::string& rawStr) {
  std::vector<int> out;
  size_t start = 0;
  while (true) {
    const size_t end = rawStr.find(',', start);
    const std::string_view piece(rawStr.data() + start,
                                 (end == std::string::npos ? rawStr.size() : end) - start);
    int v = 0;
    const char* b = piece.data();
    const char* e = piece.data() + piece.size();
    // Spaces around a number are an editor's, not part of it.
    while (b != e && (*b == ' ' || *b == '\t')) ++b;
    while (e != b && (e[-1] == ' ' || e[-1] == '\t')) --e;
    // A leading plus sign is still a decimal integer; "+-1" is not one.
    if (b != e && *b == '+' && (e - b < 2 || b[1] != '-')) ++b;
    auto [ptr, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || ptr != e)
      throw std::invalid_argument("not a 32-bit integer: \"" + std::string(piece) + "\" in \"" +
                                  rawStr + "\"");
    out.push_back(v);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace game
