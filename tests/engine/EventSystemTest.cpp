// Pointer routing: button clicks, their order and look, consumption of the
// touch so the board never sees it, and input fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"

using namespace engine;
using uitest::Ui;

namespace {

// What the board would see: a press that the interface did not take.
struct BoardProbe : ComponentOf<BoardProbe> {
  int presses = 0, releasesSeen = 0;
  void Update() override {
    const Input& in = Application::Current()->input();
    if (in.pointerConsumed()) return;
    if (in.GetMouseButtonDown()) ++presses;
    if (in.GetMouseButtonUp()) ++releasesSeen;
  }
};

TEST(EventSystem, ClickRunsHandlersInBindingOrderOnRelease) {
  Ui ui;
  Button* b = ui.MakeButton("Play", nullptr, {0, 0});
  std::vector<std::string> calls;
  b->AddHandler("PlayBtnClick", [&] { calls.push_back("first"); });
  b->AddHandler("Sound", [&] { calls.push_back("second"); });
  b->onPressed = [&] { calls.push_back("pressed"); };
  ui.Down({10, 10});
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(b->isPressed);
  ui.Up({10, 10});
  EXPECT_EQ(calls, (std::vector<std::string>{"pressed", "first", "second"}));
  EXPECT_FALSE(b->isPressed);
}

TEST(EventSystem, ReleaseElsewhereDoesNotClickAndLookFollowsThePointer) {
  Ui ui;
  Button* b = ui.MakeButton("B", nullptr, {0, 0});
  Button* other = ui.MakeButton("Other", nullptr, {0, 300});
  int clicks = 0, otherClicks = 0;
  b->AddHandler("X", [&] { ++clicks; });
  other->AddHandler("Y", [&] { ++otherClicks; });
  ui.Down({0, 0});
  ui.Move({0, 300});
  EXPECT_FALSE(b->isPressed);  // the pointer left it
  ui.Move({5, 5});
  EXPECT_TRUE(b->isPressed);  // and came back
  ui.Move({0, 300});
  ui.Up({0, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 0);  // a press that began elsewhere clicks nothing
}

TEST(EventSystem, TopmostWidgetTakesThePress) {
  Ui ui;
  Button* under = ui.MakeButton("Under", nullptr, {0, 0});
  GameObject* panel = ui.Rect("Panel", nullptr, {0, 0}, {600, 600});
  panel->AddComponent<Image>()->raycastTarget = true;  // a panel covering the button
  int clicks = 0;
  under->AddHandler("X", [&] { ++clicks; });
  ui.Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  panel->SetActive(false);
  ui.Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, InterfacePressesNeverReachTheBoard) {
  Ui ui;
  auto* board = ui.app.scene().CreateObject("Board")->AddComponent<BoardProbe>();
  Button* b = ui.MakeButton("Pause", nullptr, {0, 700});
  GameObject* label = ui.Rect("Decoration", nullptr, {0, -700}, {300, 100});
  label->AddComponent<Image>();  // drawn, but not a raycast target
  int clicks = 0;
  b->AddHandler("PauseBtnClick", [&] { ++clicks; });

  ui.Down({0, 700});
  ui.Move({0, 0});  // sliding onto the board keeps the touch the interface's
  ui.Up({0, 0});
  EXPECT_EQ(board->presses, 0);
  EXPECT_EQ(board->releasesSeen, 0);
  EXPECT_EQ(clicks, 0);

  ui.Tap({0, 0});     // the board itself
  ui.Tap({0, -700});  // a picture that does not catch the pointer
  EXPECT_EQ(board->presses, 2);
  EXPECT_EQ(board->releasesSeen, 2);
}

TEST(EventSystem, DisabledButtonTakesThePressWithoutClicking) {
  Ui ui;
  auto* board = ui.app.scene().CreateObject("Board")->AddComponent<BoardProbe>();
  Button* b = ui.MakeButton("Locked", nullptr, {0, 0});
  int clicks = 0;
  b->AddHandler("X", [&] { ++clicks; });
  b->interactable = false;
  ui.Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->isPressed);
  EXPECT_EQ(board->presses, 0);

  b->interactable = true;
  b->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  ui.Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  b->gameObject().GetComponent<CanvasGroup>()->interactable = true;
  ui.Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, HitAreaFollowsScaleAndHiddenButtonsIgnorePresses) {
  Ui ui;
  Button* b = ui.MakeButton("B", nullptr, {0, 0}, {100, 100});
  int clicks = 0;
  b->AddHandler("X", [&] { ++clicks; });
  ui.Tap({80, 0});
  EXPECT_EQ(clicks, 0);
  b->gameObject().localScale = {2, 2, 1};
  ui.Tap({80, 0});
  EXPECT_EQ(clicks, 1);
  b->gameObject().localScale = {0, 0, 1};  // shrunk away by a tween
  ui.Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, InputFieldTakesTypedTextAndKeys) {
  Ui ui;
  GameObject* o = ui.Rect("LvInput", nullptr, {0, 0}, {300, 80});
  auto* text = o->AddComponent<Text>();
  auto* field = o->AddComponent<InputField>();
  field->textComponent = o->GetComponentRef<Text>();
  field->contentType = InputField::ContentType::IntegerNumber;
  field->characterLimit = 4;
  field->placeholder = "level";
  std::string ended;
  field->onEndEdit = [&](const std::string& s) { ended = s; };
  ui.Frame();
  EXPECT_EQ(text->text, "level");

  ui.Tap({0, 0});
  EXPECT_TRUE(field->isFocused());
  ui.app.input().TextInput("12a3");
  ui.app.input().TextInput("45");
  ui.app.input().Key("space");
  ui.Frame();
  EXPECT_EQ(field->text, "1234");                    // digits only, four at most
  EXPECT_FALSE(ui.app.input().GetKeyDown("space"));  // typing is not a game key
  ui.app.input().Key("backspace");
  ui.Frame();
  EXPECT_EQ(field->text, "123");
  ui.app.input().Key("return");
  ui.Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "123");
  ui.app.input().TextInput("9");
  ui.Frame();
  EXPECT_EQ(field->text, "123");  // no longer focused

  // A press selects the whole text: typing replaces it, backspace clears it.
  ui.Tap({0, 0});
  EXPECT_TRUE(field->isAllSelected());
  EXPECT_EQ(text->text, "123") << "no caret while the text is selected";
  EXPECT_EQ(text->color, field->selectionColor);
  ui.app.input().TextInput("7");
  ui.app.input().TextInput("-8");  // no sign after a digit
  ui.Frame();
  EXPECT_EQ(field->text, "78");
  EXPECT_EQ(text->color, field->textColor);
  ui.app.input().Key("return");
  ui.Frame();
  ui.Tap({0, 0});
  ui.app.input().Key("backspace");
  ui.Frame();
  EXPECT_EQ(field->text, "");
  ui.app.input().TextInput("-5");
  ui.Frame();
  EXPECT_EQ(field->text, "-5");
  ui.Tap({0, 600});  // a press elsewhere ends the edit too
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "-5");
}

TEST(EventSystem, ScriptedClickFindsTheVisibleButton) {
  Ui ui;
  Button* hidden = ui.MakeButton("Hidden", nullptr, {0, 0});
  Button* shown = ui.MakeButton("Shown", nullptr, {0, 300});
  int h = 0, s = 0;
  hidden->AddHandler("PropBtnClick", 1, [&] { ++h; });
  shown->AddHandler("PropBtnClick", 2, [&] { ++s; });
  hidden->gameObject().SetActive(false);
  EXPECT_EQ(FindButtonByHandler(ui.app.scene(), "PropBtnClick", 1), nullptr);
  Button* found = FindButtonByHandler(ui.app.scene(), "PropBtnClick");
  ASSERT_EQ(found, shown);
  found->Click();
  EXPECT_EQ(s, 1);
  EXPECT_EQ(h, 0);
}

}  // namespace
