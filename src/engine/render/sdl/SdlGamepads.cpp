// Game controllers through SDL's game controller interface. An event watch
// sees every controller event as SDL queues it, so presses arrive whether a
// window's event loop or Pump() fetches the queue. The left stick acts as a
// second d-pad: a push past 60 % of its travel presses that direction once,
// and it presses again only after coming back within 30 %.
#include <SDL.h>

#include <array>
#include <cmath>
#include <map>

#include "engine/Gamepads.h"
#include "engine/Input.h"
#include "engine/render/sdl/SdlBackends.h"

namespace engine {

namespace {

static_assert(Gamepads::kButtons.size() == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);

constexpr int kPushed = 32767 * 6 / 10, kCentred = 32767 * 3 / 10;

class SdlGamepads final : public Gamepads {
 public:
  explicit SdlGamepads(Input& input) : input_(input) {
    SDL_AddEventWatch(&SdlGamepads::Watch, this);
    // Controllers plugged in before the start were announced before the watch.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
  }
  ~SdlGamepads() override {
    SDL_DelEventWatch(&SdlGamepads::Watch, this);
    DetachVirtual();
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void Pump() override {
    SDL_PumpEvents();
    // Without a window nobody else reads the queue: drop what the watch saw.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
  }

  int count() const override { return static_cast<int>(open_.size()); }

  bool AttachVirtual(std::string& error) override {
    if (virtual_) return true;
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
      error = std::string("no virtual controller: ") + SDL_GetError();
      return false;
    }
    virtualIndex_ = index;
    virtual_ = SDL_JoystickOpen(index);
    if (!virtual_) {
      error = std::string("no virtual controller: ") + SDL_GetError();
      SDL_JoystickDetachVirtual(index);
      return false;
    }
    Pump();  // its "added" event opens it as a controller
    return true;
  }

  bool SetVirtualButton(const std::string& button, bool down) override {
    const int b = Gamepads::ButtonIndex(button);
    if (!virtual_ || b < 0) return false;
    SDL_JoystickSetVirtualButton(virtual_, b, down ? 1 : 0);
    return true;
  }

  void SetVirtualStick(float x, float y) override {
    if (!virtual_) return;
    auto axis = [](float v) {
      return static_cast<Sint16>(std::lround(std::fmax(-1.f, std::fmin(1.f, v)) * 32767));
    };
    SDL_JoystickSetVirtualAxis(virtual_, SDL_CONTROLLER_AXIS_LEFTX, axis(x));
    SDL_JoystickSetVirtualAxis(virtual_, SDL_CONTROLLER_AXIS_LEFTY, axis(y));
  }

  void DetachVirtual() override {
    if (!virtual_) return;
    SDL_JoystickClose(virtual_);
    virtual_ = nullptr;
    SDL_JoystickDetachVirtual(virtualIndex_);
    Pump();  // its "removed" event closes it
  }

 private:
  struct Stick {
    int x = 0, y = 0;  // the direction pressed last, -1, 0 or 1 each way
  };

  static int Watch(void* self, SDL_Event* e) {
    static_cast<SdlGamepads*>(self)->Handle(*e);
    return 0;
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED:
        Open(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
          SDL_GameControllerClose(it->second);
          open_.erase(it);
          sticks_.erase(e.cdevice.which);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button < Gamepads::kButtons.size())
          input_.PadButton(Gamepads::kButtons[e.cbutton.button]);
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
          StickMoved(e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX, e.caxis.value);
        break;
      default:
        break;
    }
  }

  void Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex) ||
        open_.count(SDL_JoystickGetDeviceInstanceID(deviceIndex)))
      return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
      open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
  }

  void StickMoved(SDL_JoystickID id, bool isX, int value) {
    int& held = isX ? sticks_[id].x : sticks_[id].y;
    if (std::abs(value) < kCentred) {
      held = 0;
      return;
    }
    const int dir = value > 0 ? 1 : -1;
    if (std::abs(value) < kPushed || held == dir) return;
    held = dir;
    input_.PadButton(isX ? (dir < 0 ? "dpleft" : "dpright") : (dir < 0 ? "dpup" : "dpdown"));
  }

  Input& input_;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  std::map<SDL_JoystickID, Stick> sticks_;
  SDL_Joystick* virtual_ = nullptr;
  int virtualIndex_ = -1;
};

}  // namespace

std::unique_ptr<Gamepads> OpenSdlGamepads(Input& input, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no game controller support: ") + SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlGamepads>(input);
}

}  // namespace engine
