// The six interface languages: every table has every term, every text the
// interface shows comes from the table of the language in use, and every
// text fits its box with the game's real font at 1080 x 1920 (and in a 4:3
// landscape and a 9:21 portrait window).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "app/Resources.h"
#include "engine/Localization.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/TextRaster.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Widgets.h"
#include "game/DealCode.h"
#include "game/GameData.h"
#include "game/LevelFailedPanel.h"
#include "game/OutOfBoxPanel.h"
#include "game/SkinCell.h"
#include "game/SkinsPanel.h"
#include "game/WinPanel.h"

namespace gametest {
namespace {

const std::vector<std::string> kLanguages = {"de", "en", "es", "fr", "pt-BR", "ru"};

std::string TablesFolder() {
  return app::ResourceDir() + "/i18n";
}

std::map<std::string, std::string> ReadTable(const std::string& code) {
  std::ifstream in(TablesFolder() + "/" + code + ".json");
  const auto j = nlohmann::json::parse(in, nullptr, false);
  std::map<std::string, std::string> out;
  if (j.is_object())
    for (auto& [k, v] : j.items()) out[k] = v.is_string() ? v.get<std::string>() : "";
  return out;
}

// The placeholders {0} to {9} a text holds, e.g. "{0}{1}{1}" for "{1} of {0}, {1}".
std::string Placeholders(const std::string& s) {
  std::string found;
  for (char d = '0'; d <= '9'; ++d) {
    const std::string mark = std::string("{") + d + "}";
    for (size_t p = s.find(mark); p != std::string::npos; p = s.find(mark, p + 1)) found += mark;
  }
  return found;
}

// "term|one": one form of a counted term.
bool IsForm(const std::string& key) {
  return key.find('|') != std::string::npos;
}

bool HasLetter(const std::string& s) {
  for (unsigned char ch : s)
    if (std::isalpha(ch) || ch >= 0x80) return true;
  return false;
}

// A text is the table's when it is one of its texts, or one of its formats
// with something in place of each placeholder "{0}", "{1}", ...
bool FromTable(const std::string& text, const std::map<std::string, std::string>& table) {
  for (const auto& [term, value] : table) {
    if (text == value) return true;
    // The format's literal pieces between its placeholders, in order.
    std::vector<std::string> pieces{""};
    for (size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '{' && i + 2 < value.size() &&
          std::isdigit(static_cast<unsigned char>(value[i + 1])) && value[i + 2] == '}') {
        pieces.emplace_back();
        i += 2;
      } else {
        pieces.back() += value[i];
      }
    }
    if (pieces.size() < 2) continue;
    if (!text.starts_with(pieces.front()) || !text.ends_with(pieces.back())) continue;
    // Each middle piece found in order, with at least one character for every
    // placeholder around it.
    size_t at = pieces.front().size();
    const size_t end = text.size() - pieces.back().size();
    bool isMatch = text.size() > pieces.front().size() + pieces.back().size();
    for (size_t k = 1; isMatch && k + 1 < pieces.size(); ++k) {
      const size_t found = text.find(pieces[k], at + 1);
      isMatch = found != std::string::npos && found + pieces[k].size() < end;
      at = isMatch ? found + pieces[k].size() : at;
    }
    if (isMatch) return true;
  }
  return false;
}

std::string PathOf(const engine::GameObject* o) {
  std::string path;
  for (; o; o = o->parent()) path = "/" + o->name + path;
  return path;
}

void ActivateAll(engine::GameObject* o) {
  o->SetActive(true);
  for (auto& ch : o->children()) ActivateAll(ch.get());
}

TEST(LanguageTables, EveryLanguageHasEveryTermWithItsPlaceholder) {
  EXPECT_EQ(engine::Localization::Languages(TablesFolder()), kLanguages);
  const auto english = ReadTable("en");
  ASSERT_FALSE(english.empty());
  for (const std::string& code : kLanguages) {
    SCOPED_TRACE(code);
    const auto table = ReadTable(code);
    for (const auto& [term, value] : english) {
      if (IsForm(term)) continue;  // the forms of a count have their own test
      const auto it = table.find(term);
      if (it == table.end()) {
        ADD_FAILURE() << "no translation of \"" << term << "\"";
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << term;
      EXPECT_EQ(Placeholders(it->second), Placeholders(value)) << term << ": " << it->second;
    }
    for (const auto& [term, value] : table)
      EXPECT_TRUE(IsForm(term) || english.count(term))
          << "\"" << term << "\" is not an English term";
  }
}

// A text that shows a count has, in every language, each form the language's
// rule names ("term|one", "term|few", ...; the plain term is "other"), with
// the placeholders of the English term, and no form its rule never names.
TEST(LanguageTables, EveryCountedTermHasTheFormsItsLanguageNeeds) {
  const auto english = ReadTable("en");
  std::set<std::string> counted;
  for (const auto& [key, value] : english)
    if (IsForm(key)) counted.insert(key.substr(0, key.find('|')));
  // The editor's live line and the level checks' details count layers, kinds and tiles.
  for (const char* term :
       {"{0} layers", "{0} kinds", "(+{0} more)", "{0} tiles, not a positive multiple of 3",
        "layer {0} has {1} free tile(s), needs 3"})
    EXPECT_TRUE(counted.count(term)) << term;
  for (const std::string& code : kLanguages) {
    SCOPED_TRACE(code);
    const auto table = ReadTable(code);
    const std::vector<std::string> forms = engine::Localization::PluralForms(code);
    for (const std::string& term : counted) {
      ASSERT_TRUE(english.count(term)) << "\"" << term << "\" has forms but no plain term";
      for (const std::string& form : forms) {
        if (form == "other") continue;
        const auto it = table.find(term + "|" + form);
        if (it == table.end()) {
          ADD_FAILURE() << "no " << form << " form of \"" << term << "\"";
          continue;
        }
        EXPECT_FALSE(it->second.empty()) << term << "|" << form;
        EXPECT_EQ(Placeholders(it->second), Placeholders(english.at(term)))
            << term << "|" << form << ": " << it->second;
      }
    }
    for (const auto& [key, value] : table) {
      if (!IsForm(key)) continue;
      const std::string term = key.substr(0, key.find('|')), form = key.substr(key.find('|') + 1);
      EXPECT_TRUE(counted.count(term)) << "\"" << key << "\" is a form of no counted English term";
      EXPECT_TRUE(form != "other" && std::find(forms.begin(), forms.end(), form) != forms.end())
          << "\"" << key << "\" is a form " << code << " does not use";
    }
  }
}

// The scene in one language, walked with every part of the interface shown.
class LanguagesTest : public PlayFixture {
 protected:
  struct Seen {
    std::string where, text;
    engine::TextFit fit;
    engine::Vec2 box;
    bool shrinks = false, wraps = false;
  };

  void SetUp() override {}
  void TearDown() override {
    PlayFixture::TearDown();
    engine::Localization::SetTables({}, {});
  }

  // The game's texts with their widest content: the last level, a five-digit
  // score, the longest deal code, every skin still locked, then every booster's
  // panel and every notice.
  std::vector<Seen> Walk(const std::string& code, int w, int h) {
    lang = code;
    Build(w, h);
    RunFor(1.0);  // the interface is initialised
    gd->currentLv = 2888;
    gd->currentScore = 99999;
    gui->SetLevelLabel(2888);
    gd->gameSaveData->lastLv = 2888;
    gui->RefreshPlayBtnLevel();
    gd->gameSaveData->lastLv = 1;
    gp->currentDealCode = game::DealCode{game::DealCode::kMaxLevel, 12, 0xFFFFFFFFu};
    if (auto* skins = gp->skinPanel ? gp->skinPanel->GetComponent<game::SkinsPanel>() : nullptr)
      for (int i = 0; i < static_cast<int>(skins->skinCellArr.size()); ++i)
        skins->skinCellArr[i]->Setup(1, i);
    auto score = [&](auto* p) {
      if (p) gui->ShowScoreWork(p->lvTx, p->scoreTx, p->highScoreTx, p->newRecordBadge);
    };
    score(gp->winPanel->GetComponent<game::WinPanel>());
    score(gp->levelFailedPanel->GetComponent<game::LevelFailedPanel>());
    score(gp->outOfBoxPanel->GetComponent<game::OutOfBoxPanel>());

    std::vector<Seen> seen;
    std::set<std::string> measured;
    auto collect = [&] {
      ActivateAll(refs.uiCanvas);
      engine::DrawList list;
      list.Build(app->scene(), app->screen(), app->camera());
      for (const engine::DrawItem& it : list.items) {
        if (it.kind != engine::DrawItem::Kind::Text) continue;
        const auto* t = static_cast<const engine::Text*>(it.source);
        if (t->text.empty()) continue;
        const std::string where = PathOf(it.object);
        if (!measured.insert(where + "\x1f" + t->text).second) continue;
        const engine::Vec2 s = engine::PixelScale(it, list);
        const engine::Vec2 box{it.rect.width, it.rect.height};
        seen.push_back({where, t->text, engine::MeasureText(*t, box, s.x, s.y), box,
                        t->ShrinksToFit(), t->wrap});
      }
    };
    collect();
    for (int type = 0; type < game::PropType::Count; ++type) {
      gp->ShowBoosterPanel(type);
      collect();
    }
    for (const char* notice : {game::GameUI::kNoVideoNotice, game::GameUI::kNoLevelsNotice,
                               engine::ClipboardShareSheet::kCopiedNotice}) {
      gui->ShowNotice(engine::Localization::Term(notice));
      collect();
    }
    gui->ShowNotice(engine::Localization::Format(game::GameUI::kBoosterLockedNotice, "2888"));
    collect();
    // The notices of a level that cannot be played, at their longest.
    gui->ShowNotice(engine::Localization::Format(game::GameUI::kNoLayoutNotice, "2888"));
    collect();
    gui->ShowNotice(
        engine::Localization::Plural(game::GameUI::kEntryCountNotice, 9998, {"2888", "9998"}));
    collect();
    gui->ShowNotice(engine::Localization::Format(game::GameUI::kBadEntryNotice,
                                                 std::vector<std::string>{"2888", "9999"}));
    collect();
    // The rewarded video's card over everything.
    if (WaitForVideo()) {
      gd->applovinManager->ShowRewarded([] {});
      collect();
    }
    EXPECT_NE(ads->card(), nullptr) << "the video card was not measured";
    return seen;
  }
};

TEST_F(LanguagesTest, EveryTextShownComesFromTheTableOfTheLanguage) {
  for (const std::string& code : kLanguages) {
    SCOPED_TRACE(code);
    const auto table = ReadTable(code);
    const std::vector<Seen> seen = Walk(code, 1080, 1920);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), code);
    EXPECT_GT(seen.size(), 40u);  // the walk reached the panels
    for (const Seen& s : seen) {
      if (!HasLetter(s.text)) continue;
      EXPECT_TRUE(FromTable(s.text, table)) << s.where << ": \"" << s.text << "\"";
    }
    for (const std::string& term : engine::Localization::MissingTerms())
      ADD_FAILURE() << "\"" << term << "\" is asked for but is not in the English table";
  }
}

TEST_F(LanguagesTest, EveryTextFitsItsBox) {
  // A text that shrinks to fit may give up a little of its size, not more;
  // at a larger text size a one-line text may shrink back, but never below
  // that floor of the design's size.
  constexpr float kMinShrink = 0.8f;
  constexpr float kSlack = 2;  // local units of rounding
  struct Shape {
    int w, h, textSize;
  };
  for (const auto& [w, h, textSize] :
       {Shape{1080, 1920, 100}, Shape{1440, 1080, 100}, Shape{900, 2100, 100},
        Shape{1080, 1920, 125}, Shape{1440, 1080, 150}}) {
    engine::Text::sizeScale = static_cast<float>(textSize) / 100.f;
    for (const std::string& code : kLanguages) {
      SCOPED_TRACE(code + " at " + std::to_string(w) + "x" + std::to_string(h) + ", text " +
                   std::to_string(textSize) + " %");
      const std::vector<Seen> seen = Walk(code, w, h);
      EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen& s) {
        return s.where.ends_with("/dealTx");
      })) << "the pause panel's deal code was not measured";
      for (const Seen& s : seen) {
        const std::string what = s.where + ": \"" + s.text + "\"";
        if (s.shrinks) {
          EXPECT_GE(s.fit.shrink * (s.wraps ? 1.f : engine::Text::sizeScale), kMinShrink) << what;
          continue;
        }
        EXPECT_LE(s.fit.size.x, s.box.x + kSlack) << what << " is too wide";
        EXPECT_LE(s.fit.size.y, s.box.y + kSlack) << what << " is too tall";
      }
    }
  }
  engine::Text::sizeScale = 1.f;
}

}  // namespace
}  // namespace gametest
