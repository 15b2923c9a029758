// Game controllers: a button presses the keys bound to it, the player's last
// device is known for the hints, and SDL's virtual controller reaches the
// input as a real one does (plugged in and out, its stick as a d-pad).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Gamepads.h"
#include "engine/Input.h"

using engine::Gamepads;
using engine::Input;

namespace {

std::vector<std::string> FrameKeys(Input& in) {
  in.BeginFrame();
  return in.keysDown();
}

TEST(PadInput, AButtonPressesItsBoundKeysAndTheLastDeviceFollows) {
  Input in;
  in.BindPad("a", {"return"});
  in.BindPad("rightshoulder", {"s", "pagedown"});
  EXPECT_EQ(in.lastDevice(), Input::Device::pointer);

  const struct {
    const char* what;
    void (*send)(Input&);
    std::vector<std::string> keys;
    Input::Device device;
  } kCases[] = {
      {"pad a", [](Input& i) { i.PadButton("a"); }, {"pad_a", "return"}, Input::Device::pad},
      {"key", [](Input& i) { i.Key("return"); }, {"return"}, Input::Device::keyboard},
      {"shoulder",
       [](Input& i) { i.PadButton("rightshoulder"); },
       {"pad_rightshoulder", "s", "pagedown"},
       Input::Device::pad},
      {"pointer",
       [](Input& i) {
         i.PointerDown({3, 4});
       },
       {},
       Input::Device::pointer},
      {"unbound", [](Input& i) { i.PadButton("guide"); }, {"pad_guide"}, Input::Device::pad},
      {"typing", [](Input& i) { i.TextInput("x"); }, {}, Input::Device::keyboard},
  };
  for (const auto& c : kCases) {
    c.send(in);
    EXPECT_EQ(FrameKeys(in), c.keys) << c.what;
    EXPECT_EQ(in.lastDevice(), c.device) << c.what;
  }
  // A frame without input keeps the last device.
  EXPECT_TRUE(FrameKeys(in).empty());
  EXPECT_EQ(in.lastDevice(), Input::Device::keyboard);
}

class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    pads_ = Gamepads::Open(in_, error);
    ASSERT_NE(pads_, nullptr) << error;
    ASSERT_TRUE(pads_->AttachVirtual(error)) << error;
  }
  std::vector<std::string> Pumped() {
    pads_->Pump();
    return FrameKeys(in_);
  }
  Input in_;
  std::unique_ptr<Gamepads> pads_;
};

TEST_F(VirtualPad, ButtonsArriveOncePerPressAndUnknownOnesAreRefused) {
  EXPECT_EQ(pads_->count(), 1);
  in_.BindPad("x", {"u"});
  EXPECT_TRUE(pads_->SetVirtualButton("x", true));
  EXPECT_EQ(Pumped(), (std::vector<std::string>{"pad_x", "u"}));
  EXPECT_TRUE(Pumped().empty()) << "held, not pressed again";
  EXPECT_TRUE(pads_->SetVirtualButton("x", false));
  EXPECT_TRUE(Pumped().empty()) << "a release presses nothing";
  EXPECT_FALSE(pads_->SetVirtualButton("turbo", true));
  EXPECT_EQ(in_.lastDevice(), Input::Device::pad);
}

TEST_F(VirtualPad, TheStickPressesADirectionOnceUntilItComesBack) {
  const struct {
    float x, y;
    std::vector<std::string> keys;
  } kMoves[] = {
      {0.f, 0.7f, {"pad_dpdown"}},  // past 60 %: down
      {0.f, 1.f, {}},               // further: still the same push
      {0.f, 0.45f, {}},             // between the marks: nothing
      {0.f, 0.8f, {}},              // never back within 30 %: no second press
      {0.f, 0.1f, {}},              // back to the centre
      {0.f, 0.9f, {"pad_dpdown"}},  // a new push
      {-0.9f, 0.f, {"pad_dpleft"}},
      {0.f, -0.9f, {"pad_dpup"}},
  };
  for (const auto& m : kMoves) {
    pads_->SetVirtualStick(m.x, m.y);
    EXPECT_EQ(Pumped(), m.keys) << m.x << "," << m.y;
  }
}

TEST_F(VirtualPad, UnpluggedAndPluggedInAgainItPlaysOn) {
  std::string error;
  pads_->DetachVirtual();
  EXPECT_EQ(pads_->count(), 0);
  EXPECT_FALSE(pads_->SetVirtualButton("a", true)) << "nothing to press";
  ASSERT_TRUE(pads_->AttachVirtual(error)) << error;
  EXPECT_EQ(pads_->count(), 1);
  pads_->SetVirtualButton("a", true);
  EXPECT_EQ(Pumped(), (std::vector<std::string>{"pad_a"}));
}

}  // namespace
