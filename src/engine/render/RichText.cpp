/*
 * Turns marked-up text into lines of styled runs in a single pass. ParseRichText collects plain
 * characters in the parser's pending buffer and offers each possible tag body to Tag, which
 * flushes that buffer before it changes the style, so a run keeps the style its characters were
 * read under. Open tags wait on a stack beside the style from before them. StripRichText runs the
 * same pass and joins the text alone.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/NumberText.h"

namespace engine {

namespace {

std::optional<Color> ParseColor(std::string v) {
  // The length check keeps a lone quote from counting as its own closing partner.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  static const std::pair<const char*, Color> names[] = {
      {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},
      {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}};
  for (auto& [n, c] : names)
    if (v == n) return c;
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v[0] != '#') return std::nullopt;
  unsigned int value = 0;
  auto [p, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
  // Trailing characters that are not hex digits reject the whole value, so #12345g is no colour.
  if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
  // Six digits get an opaque alpha: #ff8000 reads as 0xff8000 and becomes 0xff8000ff, the same
  // layout as eight digits.
  if (v.size() == 7) value = (value << 8) | 0xff;
  return Color{static_cast<float>((value >> 24) & 0xff) / 255.f,
               static_cast<float>((value >> 16) & 0xff) / 255.f,
               static_cast<float>((value >> 8) & 0xff) / 255.f,
               static_cast<float>(value & 0xff) / 255.f};
}

std::optional<float> ParseSize(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  float f = 0;
  auto [p, ec] = FloatFromChars(v.data(), v.data() + v.size(), f);
  if (ec != std::errc() || p != v.data() + v.size() || v.empty()) return std::nullopt;
  return std::clamp(f, 1.f, 500.f);
}

enum class TagKind { Size, Bold, Color };

struct Parser {
  const TextStyle base;
  std::vector<TextLine> lines{TextLine{}};
  std::vector<std::pair<TagKind, TextStyle>> stack;  // the style before each open tag
  TextStyle style;
  std::string pending;

  explicit Parser(const TextStyle& b) : base(b), style(b) {}

  void Flush() {
    if (pending.empty()) return;
    auto& runs = lines.back().runs;
    // Text on both sides of an empty bold tag pair joins into one run, since the style is equal
    // again.
    if (!runs.empty() && runs.back().style == style)
      runs.back().text += pending;
    else
      runs.push_back({pending, style});
    pending.clear();
  }

  // Applies a tag body (between < and >); false when it is not a tag we know.
  bool Tag(const std::string& body) {
    if (body.empty()) return false;
    if (body[0] == '/') {
      const std::string name = body.substr(1);
      TagKind kind;
      if (name == "size")
        kind = TagKind::Size;
      else if (name == "b")
        kind = TagKind::Bold;
      else if (name == "color")
        kind = TagKind::Color;
      else
        return false;
      // Closes the innermost open tag of that kind, as markup in the wild expects.
      for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->first == kind) {
          Flush();
          // Only the closed kind goes back. With bold opened first and size 20 inside it, closing
          // bold first keeps size 20 for what follows.
          TextStyle restored = style;
          if (kind == TagKind::Size) restored.size = it->second.size;
          if (kind == TagKind::Bold) restored.bold = it->second.bold;
          if (kind == TagKind::Color) restored.color = it->second.color;
          // base() of a reverse iterator points one element further on, so next() is needed to
          // erase the matched entry itself.
          stack.erase(std::next(it).base());
          style = restored;
          return true;
        }
      return false;
    }
    if (body == "b") {
      Flush();
      stack.push_back({TagKind::Bold, style});
      style.bold = true;
      return true;
    }
    const size_t eq = body.find('=');
    if (eq == std::string::npos) return false;
    const std::string name = body.substr(0, eq), value = body.substr(eq + 1);
    if (name == "size") {
      auto s = ParseSize(value);
      // A bad value is refused before Flush and the push, leaving the parser untouched so that the
      // caller can keep the tag as text.
      if (!s) return false;
      Flush();
      stack.push_back({TagKind::Size, style});
      style.size = *s;
      return true;
    }
    if (name == "color") {
      auto c = ParseColor(value);
      if (!c) return false;
      Flush();
      stack.push_back({TagKind::Color, style});
      style.color = *c;
      return true;
    }
    return false;
  }
};

}  // namespace

std::vector<TextLine> ParseRichText(const std::string& text, const TextStyle& base, bool rich) {
  TextStyle b = base;
  b.size = std::clamp(b.size, 1.f, 500.f);
  Parser p(b);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      p.Flush();
      // Style and stack carry over, so a tag may span lines.
      p.lines.push_back({});
      continue;
    }
    if (c == '\r') continue;
    if (rich && c == '<') {
      const size_t close = text.find('>', i + 1);
      const size_t nextOpen = text.find('<', i + 1);
      // A second opening bracket before the closing one makes this one plain text; the later
      // bracket gets its own turn.
      if (close != std::string::npos && (nextOpen == std::string::npos || close < nextOpen) &&
          p.Tag(text.substr(i + 1, close - i - 1))) {
        i = close;
        continue;
      }
    }
    p.pending += c;
  }
  p.Flush();
  return p.lines;
}

std::string StripRichText(const std::string& text) {
  std::string out;
  const auto lines = ParseRichText(text, TextStyle{});
  for (size_t i = 0; i < lines.size(); ++i) {
    // Breaks go between lines, so a trailing newline survives as an empty last line.
    if (i) out += '\n';
    for (auto& r : lines[i].runs) out += r.text;
  }
  return out;
}

}  // namespace engine
