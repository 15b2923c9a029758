// The tile entry readers against each other and against a plain reference:
// the well-formedness check the designer tools hold a file to, the value
// parser the dealer uses (which also allows spaces around a number), and the
// dealer's entry reader with its bounds.
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "game/Helper.h"
#include "game/LevelData.h"
#include "game/PlayRules.h"

namespace {

// Pieces between commas.
std::vector<std::string> Pieces(const std::string& entry) {
  std::vector<std::string> out(1);
  for (char c : entry)
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  return out;
}

// A decimal 32-bit integer: an optional sign, then digits.
std::optional<int> Decimal(const std::string& piece) {
  size_t i = piece.size() > 0 && (piece[0] == '+' || piece[0] == '-') ? 1 : 0;
  if (i == piece.size()) return std::nullopt;
  long long v = 0;
  for (; i < piece.size(); ++i) {
    if (piece[i] < '0' || piece[i] > '9') return std::nullopt;
    v = v * 10 + (piece[i] - '0');
    if (v > (1LL << 31)) return std::nullopt;
  }
  if (piece[0] == '-') v = -v;
  if (v < -(1LL << 31) || v > (1LL << 31) - 1) return std::nullopt;
  return static_cast<int>(v);
}

std::string Trimmed(const std::string& piece) {
  const size_t b = piece.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return piece.substr(b, piece.find_last_not_of(" \t") - b + 1);
}

// The numbers of the entry, read by the reference; with `lenient`, spaces
// and tabs around each number are allowed.
std::optional<std::vector<int>> Reference(const std::string& entry, bool lenient) {
  std::vector<int> out;
  for (const std::string& piece : Pieces(entry)) {
    const auto v = Decimal(lenient ? Trimmed(piece) : piece);
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string entry(fuzz::Text(data, size));

  std::optional<std::vector<int>> values;
  try {
    values = game::Helper::GetTileValue(entry);
  } catch (const std::invalid_argument&) {
  }
  FUZZ_CHECK(values == Reference(entry, true));

  const auto exact = Reference(entry, false);
  const bool wellFormed = exact && exact->size() == 4;
  FUZZ_CHECK(game::LevelData::IsWellFormedEntry(entry) == wellFormed);
  if (wellFormed) FUZZ_CHECK(values == exact);

  const auto tile = game::PlayRules::ReadTileEntry(entry);
  bool readable = values && values->size() >= 4;
  for (int i = 0; readable && i < 4; ++i)
    readable = std::llabs((*values)[i]) <= game::PlayRules::kMaxEntryValue;
  FUZZ_CHECK(tile.has_value() == readable);
  if (tile) {
    FUZZ_CHECK(tile->layer == (*values)[0] && tile->column == (*values)[1]);
    FUZZ_CHECK(tile->row == (*values)[2] && tile->pileCnt == (*values)[3]);
  }
  return 0;
}
