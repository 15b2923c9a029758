// Deal codes: the text form round-trips every field, typing slips are forgiven
// or caught, the game binary deals the same board again from a code, and the
// pause panel shows the code of the board in play.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "PlayFixture.h"
#include "game/DealCode.h"
#include "game/PausePanel.h"
#include "support/TestFiles.h"

namespace {

using game::DealCode;

TEST(DealCode, TextRoundTripsEveryField) {
  const std::vector<DealCode> codes = {
      {1, 6, 0}, {2, 21, 0xffffffffu}, {37, 14, 0x9e3779b9u}, {2888, 11, 12345}, {65535, 6, 1}};
  for (const DealCode& c : codes) {
    const std::string text = c.ToText();
    EXPECT_EQ(text.substr(0, text.find('-')), std::to_string(c.level));
    std::string why;
    const auto back = DealCode::Parse(text, &why);
    ASSERT_TRUE(back) << text << ": " << why;
    EXPECT_EQ(*back, c) << text;
  }
  // Distinct deals of one level have distinct codes.
  EXPECT_NE((DealCode{5, 9, 1}.ToText()), (DealCode{5, 9, 2}.ToText()));
  EXPECT_NE((DealCode{5, 9, 1}.ToText()), (DealCode{5, 10, 1}.ToText()));
}

// The check spans every bit of all three fields: a slip of any one letter
// goes through about once in 256, and so does the level of another code
// 256 levels apart (the level's high byte).
TEST(DealCode, TheCheckCatchesSlipsInEveryField) {
  constexpr std::string_view kLetters = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  int slips = 0, passed = 0, farLevelsPassed = 0;
  constexpr int kCodes = 40;
  for (int i = 0; i < kCodes; ++i) {
    const DealCode c{300 + 97 * i, 6 + i % 16, 0x9e3779b9u * static_cast<uint32_t>(i + 1)};
    const std::string text = c.ToText();
    ASSERT_EQ(DealCode::Parse(text), c) << text;
    const size_t dash = text.find('-');
    for (size_t at = dash + 1; at < text.size(); ++at)
      for (char letter : kLetters) {
        if (letter == text[at]) continue;
        std::string typed = text;
        typed[at] = letter;
        ++slips;
        if (DealCode::Parse(typed)) ++passed;
      }
    if (DealCode::Parse(std::to_string(c.level + 256) + text.substr(dash))) ++farLevelsPassed;
  }
  EXPECT_LT(passed * 100, slips) << passed << " of " << slips << " slips went through";
  EXPECT_LE(farLevelsPassed, 1) << "of " << kCodes;
}

TEST(DealCode, TypedFormsAreForgiven) {
  const DealCode c{12, 9, 0x01000010u};
  std::string text = c.ToText();
  std::string lower = text;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Look-alike letters after the dash (the level is a plain number).
  std::string lookalikes = text;
  for (size_t i = text.find('-') + 1; i < text.size(); ++i)
    lookalikes[i] = text[i] == '0' ? 'O' : text[i] == '1' ? 'l' : text[i];
  ASSERT_NE(lookalikes, text) << "the code should hold a 0 or a 1";
  for (const std::string& typed : {lower, "  " + text + "\n", lookalikes}) {
    const auto back = DealCode::Parse(typed);
    ASSERT_TRUE(back) << typed;
    EXPECT_EQ(*back, c) << typed;
  }
}

TEST(DealCode, BadCodesSayWhy) {
  const std::string good = DealCode{12, 9, 777}.ToText();
  std::string mistyped = good;
  mistyped.back() = mistyped.back() == 'Z' ? 'Y' : 'Z';
  std::string swapped = good;
  std::swap(swapped[4], swapped[5]);
  if (swapped == good) swapped[4] = swapped[4] == 'A' ? 'B' : 'A';
  const struct {
    std::string text, why;
  } cases[] = {
      {"", "not a level, a dash"},
      {"12", "not a level, a dash"},
      {"-5XK2P9QDH", "not a level, a dash"},
      {"x1-5XK2P9QDH", "level number"},
      {"0-5XK2P9QDH", "names no level"},
      {"70000-5XK2P9QDH", "names no level"},
      {"12-5XK2", "exactly nine"},
      {"12-5XK2P9QDHH", "exactly nine"},
      {"12-5XK2P9QD!", "character that no deal code uses"},
      {"12-5XK2P9QDU", "character that no deal code uses"},
      {mistyped, "does not check out"},
      {swapped, "does not check out"},
      // Well formed, but no deal is made with three kinds.
      {DealCode{12, 3, 777}.ToText(), "kind count"},
      {DealCode{12, 30, 777}.ToText(), "kind count"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(DealCode::Parse(c.text, &why)) << c.text;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
  }
}

// The board of a headless run as key -> kind and cover, with its deal code.
struct Dealt {
  std::string code;
  std::string board;
};

Dealt RunAndRead(const std::string& args) {
  testing_support::TempFolder data;
  const std::string cmd = testing_support::Quoted(testing_support::BinaryPath("stackmatch")) +
                          " --headless --data-dir " + testing_support::Quoted(data.path()) + " " +
                          args + " --script -";
  const auto r = testing_support::RunCommand(cmd, "wait 0.5\nstate\n");
  EXPECT_EQ(r.status, 0) << r.err;
  Dealt d;
  if (r.status != 0) return d;
  const auto s = nlohmann::json::parse(r.out);
  if (s["dealCode"].is_string()) d.code = s["dealCode"];
  for (const auto& t : s["board"])
    d.board += t["key"].get<std::string>() + ":" + std::to_string(t["type"].get<int>()) + "/" +
               std::to_string(t["pileCnt"].get<int>()) + " ";
  // The code is in the log as well.
  EXPECT_NE(r.err.find("deal code " + d.code), std::string::npos) << r.err;
  return d;
}

TEST(DealCodeGame, ACodeDealsTheSameBoardAgain) {
  const Dealt first = RunAndRead("--level 24 --seed 1");
  ASSERT_FALSE(first.code.empty());
  ASSERT_FALSE(first.board.empty());
  EXPECT_EQ(first.code.rfind("24-", 0), 0u) << first.code;
  // Another seed deals another board...
  const Dealt other = RunAndRead("--level 24 --seed 2");
  EXPECT_NE(other.board, first.board);
  EXPECT_NE(other.code, first.code);
  // ...but the code deals the first one again, whatever the seed.
  const Dealt again = RunAndRead("--deal " + first.code + " --seed 2");
  EXPECT_EQ(again.code, first.code);
  EXPECT_EQ(again.board, first.board);
}

TEST(DealCodeGame, WrongCodesStopWithAMessage) {
  const std::string bin = testing_support::Quoted(testing_support::BinaryPath("stackmatch"));
  testing_support::TempFolder data;
  const std::string dir = " --data-dir " + testing_support::Quoted(data.path());
  const struct {
    std::string args, message;
  } cases[] = {
      {"--deal 12-5XK2P9QD!", "--deal needs a deal code such as"},
      {"--deal 12-5XK2P9QD!", "no deal code uses"},
      {"--deal " + DealCode{12, 9, 7}.ToText() + " --level 13", "give one of them"},
      {"--deal " + DealCode{9999, 9, 7}.ToText(), "no such level"},
  };
  for (const auto& c : cases) {
    const auto r = testing_support::RunCommand(bin + " --headless" + dir + " " + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
}

}  // namespace

namespace gametest {
namespace {

class DealCodePanelTest : public PlayFixture {};

TEST_F(DealCodePanelTest, ThePausePanelShowsTheCodeOfTheBoard) {
  gp->InitGameTileData();
  RunFor(2.0);
  ASSERT_TRUE(gp->currentDealCode);
  ASSERT_EQ(gd->gameState, game::GameState::Playing);
  ClickButton("PauseBtnClick");
  RunFor(1.0);
  auto* pause = gp->pausePanel->GetComponent<game::PausePanel>();
  ASSERT_NE(pause->dealTx, nullptr);
  EXPECT_TRUE(pause->dealTx->gameObject().activeInHierarchy());
  EXPECT_EQ(pause->dealTx->text, "Deal " + gp->currentDealCode->ToText());
  // The next deal's code shows the next time.
  const std::string first = gp->currentDealCode->ToText();
  ClickButton("RestartBtnClick");
  RunFor(2.5);
  ASSERT_NE(gp->currentDealCode->ToText(), first);
  ClickButton("PauseBtnClick");
  RunFor(1.0);
  EXPECT_EQ(pause->dealTx->text, "Deal " + gp->currentDealCode->ToText());
}

}  // namespace
}  // namespace gametest
