// The window backend on SDL's dummy video driver (no display, no GPU): its events become the
// engine's input, screen size and pause hooks, and it draws and saves frames.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/Pictures.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Keeps the pause calls in order rather than the last state, so a doubled call shows as an extra
// entry.
struct PauseProbe : ComponentOf<PauseProbe> {
  std::vector<bool> pauses;
  int quits = 0;
  void OnApplicationPause(bool p) override { pauses.push_back(p); }
  void OnApplicationQuit() override { ++quits; }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both variables must be set before the window opens, because SDL reads them when it starts
    // its video and renderer. The last argument overwrites values already in the environment.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);  // no GL driver in tests
    std::string error;
    window = Window::Open({270, 480, "test", false}, error);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may use window without
    // checking it.
    ASSERT_TRUE(window) << error;
    probe = app.scene().CreateObject("probe")->AddComponent<PauseProbe>();
    window->PumpEvents(app);
    app.Step(1.f / 60);
  }
  // One event, one pump, one frame. Presses and releases are reported for a single frame, so the
  // tests have to read the input right after the Push that caused it. SDL copies the event into
  // its queue, so the local one may go.
  void Push(SDL_Event e) {
    SDL_PushEvent(&e);
    window->PumpEvents(app);
    app.Step(1.f / 60);
  }
  // Fills the button part of the event union, so it serves presses and releases only. Motion has
  // its own layout and is built by hand where needed.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
  }

  // Declared before the window, so the window is destroyed first and the application outlives it.
  Application app;
  std::unique_ptr<Window> window;
  PauseProbe* probe = nullptr;
};

TEST_F(WindowTest, ScreenTakesTheWindowSize) {
  EXPECT_EQ(app.screen().width, window->pixelWidth());
  EXPECT_EQ(app.screen().height, window->pixelHeight());
  EXPECT_GT(app.screen().height, app.screen().width);
}

TEST_F(WindowTest, MouseIsThePrimaryTouch) {
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  EXPECT_TRUE(app.input().GetMouseButtonDown());
  EXPECT_EQ(app.input().mousePosition(), (Vec2{100, 200}));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 120;
  move.motion.y = 210;
  Push(move);
  // Moving must not end the press: the button still counts as held until the release below.
  EXPECT_TRUE(app.input().GetMouseButton());
  EXPECT_EQ(app.input().mousePosition(), (Vec2{120, 210}));
  Push(Mouse(SDL_MOUSEBUTTONUP, 120, 210));
  EXPECT_TRUE(app.input().GetMouseButtonUp());
  // Mouse events SDL makes from touches are not a second pointer.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(app.input().GetMouseButtonDown());
}

TEST_F(WindowTest, FirstFingerIsThePointer) {
  const float w = static_cast<float>(app.screen().width),
              h = static_cast<float>(app.screen().height);
  // Finger 7 becomes the pointer. At 270 by 480 pixels, (0.5, 0.25) lands on (135, 120).
  Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  EXPECT_TRUE(app.input().GetMouseButtonDown());
  EXPECT_NEAR(app.input().mousePosition().x, 0.5f * w, 0.01);
  EXPECT_NEAR(app.input().mousePosition().y, 0.25f * h, 0.01);
  Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger changes nothing
  Push(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  EXPECT_NEAR(app.input().mousePosition().x, 0.5f * w, 0.01);
  // Lifting finger 8 must not release the press that finger 7 still holds.
  Push(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  EXPECT_FALSE(app.input().GetMouseButtonUp());
  Push(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.3f));
  EXPECT_NEAR(app.input().mousePosition().x, 0.6f * w, 0.01);
  Push(Finger(SDL_FINGERUP, 7, 0.6f, 0.3f));
  EXPECT_TRUE(app.input().GetMouseButtonUp());
  Push(Finger(SDL_FINGERDOWN, 8, 0.2f, 0.2f));  // after the release any finger may lead
  EXPECT_TRUE(app.input().GetMouseButtonDown());
}

TEST_F(WindowTest, KeysTextAndWheel) {
  Push(Key(SDLK_SPACE));
  EXPECT_TRUE(app.input().GetKeyDown("space"));
  // Repeats are dropped for this key but let through for backspace below, where even a first event
  // marked as a repeat counts as a press.
  Push(Key(SDLK_SPACE, true));  // held: no second press
  EXPECT_FALSE(app.input().GetKeyDown("space"));
  Push(Key(SDLK_ESCAPE));
  EXPECT_TRUE(app.input().GetKeyDown("escape"));
  Push(Key(SDLK_BACKSPACE, true));  // deleting text repeats
  EXPECT_TRUE(app.input().GetKeyDown("backspace"));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The text field is an array of fixed size inside the event, so the copy is bounded by it.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "42");
  Push(text);
  ASSERT_EQ(app.input().textInput().size(), 1u);
  EXPECT_EQ(app.input().textInput()[0], "42");
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -2;
  // A flipped wheel reports the opposite sign, so -2 must reach the game as +2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(wheel);
  EXPECT_EQ(app.input().mouseScrollDelta().y, 2.f);
}

TEST_F(WindowTest, MinimiseAndRestorePauseTheApplication) {
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(app.applicationPaused());
  EXPECT_TRUE(window->minimized());
  // Read after Push has already stepped one frame in the pause. The time must then stay exactly
  // equal, not just close.
  const double t = app.time().time();
  app.RunFor(0.5);
  EXPECT_EQ(app.time().time(), t);  // game time stands still
  Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(app.applicationPaused());
  Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));  // restoring twice is one resume
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The request to quit must set the flag and reach the components once.
  Push(quit);
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(probe->quits, 1);
}

TEST_F(WindowTest, ResizeReachesScreenAndGame) {
  int calls = 0, lastW = 0;
  // The lambda refers to locals of this test, while the window lives on until the fixture is
  // destroyed.
  window->onResize = [&](int w, int) {
    ++calls;
    lastW = w;
  };
  window->SetSize(360, 480);
  // The size event is pushed by hand, so the test does not rely on the driver sending one. One
  // change of size must give one call, whatever SDL queues itself.
  Push(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  EXPECT_EQ(app.screen().width, window->pixelWidth());
  EXPECT_EQ(window->pixelWidth(), 360);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastW, window->pixelWidth());
  EXPECT_EQ(app.screen().safeArea.width, static_cast<float>(app.screen().width));
}

TEST_F(WindowTest, ASizeLargerThanTheDisplayIsFittedToItKeepingItsShape) {
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  const struct {
    int w, h;
  } sizes[] = {{usable.w * 4, usable.h * 4}, {usable.w, usable.h * 3}, {usable.w * 2, usable.h}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    std::string error;
    // Closes the old window first. The assignment alone would open the new one while the old one
    // still existed.
    window.reset();
    window = Window::Open({s.w, s.h, "test", false}, error);
    ASSERT_TRUE(window) << error;
    window->PumpEvents(app);
    // It fits with its title bar: 8 % of the usable height stays free for it.
    const int room = static_cast<int>(usable.h * 0.92);
    EXPECT_LE(window->pixelWidth(), usable.w);
    EXPECT_LE(window->pixelHeight(), room);
    // One side has to touch its limit. Without this check a window far too small would pass as
    // well.
    EXPECT_TRUE(window->pixelWidth() == usable.w || window->pixelHeight() == room);
    // Sides are whole pixels, so the ratio can only be kept approximately.
    EXPECT_NEAR(static_cast<double>(window->pixelWidth()) / window->pixelHeight(),
                static_cast<double>(s.w) / s.h, 0.02);
  }
  // A size that fits is kept as asked, the display's own size too.
  for (const std::pair<int, int>& s :
       {std::pair{usable.w / 2, usable.h / 2}, std::pair{usable.w, usable.h}}) {
    SCOPED_TRACE(std::to_string(s.first) + "x" + std::to_string(s.second));
    std::string error;
    window.reset();
    window = Window::Open({s.first, s.second, "test", false}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->pixelWidth(), s.first);
    // The second size is as high as the usable area and so above the 92 % limit, yet it is kept.
    // The title bar's room counts only when a size has to be shrunk.
    EXPECT_EQ(window->pixelHeight(), s.second);
  }
}

TEST_F(WindowTest, FullscreenSizesTheWindowToTheDisplayAndBack) {
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
  const int w0 = window->pixelWidth(), h0 = window->pixelHeight();
  // If the window already had the display's width, going fullscreen would prove nothing.
  ASSERT_NE(w0, display.w);
  std::vector<std::pair<int, int>> resizes;
  window->onResize = [&](int w, int h) { resizes.push_back({w, h}); };
  // F11 is handled by the window itself during the pump and works as a toggle. The second press
  // must bring back the size from before the first.
  Push(Key(SDLK_F11));
  Push(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  // The window takes the display's size, and the layout the window's.
  EXPECT_EQ(window->pixelWidth(), display.w);
  EXPECT_EQ(window->pixelHeight(), display.h);
  EXPECT_EQ(app.screen().width, display.w);
  EXPECT_EQ(app.screen().height, display.h);
  Push(Key(SDLK_F11));
  Push(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  EXPECT_EQ(window->pixelWidth(), w0);
  EXPECT_EQ(window->pixelHeight(), h0);
  EXPECT_EQ(app.screen().width, w0);
  EXPECT_EQ(app.screen().height, h0);
  // Exactly one call for each switch, and a guard for the indexing below.
  ASSERT_EQ(resizes.size(), 2u);
  EXPECT_EQ(resizes[0], std::make_pair(display.w, display.h));
  EXPECT_EQ(resizes[1], std::make_pair(w0, h0));
}

TEST_F(WindowTest, DrawsAndSavesTheFrame) {
  GameObject* o = app.scene().CreateObject("tile");
  // With this scale the 125 by 130 sprite measures 2.5 by 2.6 world units.
  o->localScale = {0.02f, 0.02f, 1};
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = Pictures::Get("tile_5");
  sr->size = {125, 130};
  const std::string path =
      (std::filesystem::temp_directory_path() / "stackmatch_window_test.png").string();
  // Removes a picture left by an earlier run, so that the file loaded below can only come from
  // this one.
  std::remove(path.c_str());
  // The request has to come before the frame: Step calls onDraw, and drawing that frame writes the
  // file.
  window->RequestScreenshot(path);
  app.onDraw = [&] { window->Draw(app); };
  app.Step(1.f / 60);
  ASSERT_TRUE(window->screenshotWritten());
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  // Brings whatever format the file was loaded in to one 32-bit value per pixel, which the reader
  // below depends on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  EXPECT_EQ(argb->w, window->pixelWidth());
  auto at = [&](int x, int y) {
    // The pitch is the length of a row in bytes and may include padding, so it is used instead of
    // the width. Divided by 4 it counts pixels.
    return static_cast<uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x];
  };
  EXPECT_NE(at(argb->w / 2, argb->h / 2),
            at(2, 2));  // the tile at the centre, background at the corner
  SDL_FreeSurface(argb);
  std::remove(path.c_str());
}

TEST_F(WindowTest, AFrameThatLooksAsTheLastIsNotDrawnAgain) {
  GameObject* o = app.scene().CreateObject("tile");
  o->localScale = {0.02f, 0.02f, 1};
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = Pictures::Get("tile_5");
  sr->size = {125, 130};
  // Later counts are compared with this one, so frames drawn earlier do not matter.
  const int64_t before = window->framesDrawn();
  EXPECT_TRUE(window->Draw(app));
  EXPECT_FALSE(window->Draw(app)) << "nothing moved";
  // Half a world unit, a clear change in the picture.
  o->localPosition.x += 0.5f;
  EXPECT_TRUE(window->Draw(app)) << "the tile moved";
  EXPECT_FALSE(window->Draw(app));
  // Uncovered, the window shows its frame whole again.
  Push(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  EXPECT_TRUE(window->Draw(app));
  // Three of the five Draw calls had something to show: the first, the one after the move and the
  // one after the window was uncovered.
  EXPECT_EQ(window->framesDrawn(), before + 3);
  EXPECT_FALSE(window->vsync()) << "the software renderer never waits for the display";
}

TEST_F(WindowTest, WaitingForEventsEndsWithAnEventOrItsTime) {
  Uint32 start = SDL_GetTicks();
  window->WaitEvents(0.05);
  // A little under the 50 ms asked for, to allow for the coarse millisecond clock.
  EXPECT_GE(SDL_GetTicks() - start, 40u);
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  // Pushed directly and not through Push, which would pump the event out of the queue before the
  // wait could see it.
  SDL_PushEvent(&e);
  start = SDL_GetTicks();
  window->WaitEvents(5);
  // Far below the 5 s limit, yet generous enough for a slow machine.
  EXPECT_LT(SDL_GetTicks() - start, 2000u) << "an event waiting ends the wait at once";
}

}  // namespace
