#include "engine/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace {

std::function<bool()>& FrameCallback() {
  static std::function<bool()> frame;
  return frame;
}

std::function<void(bool)>& VisibilityCallback() {
  static std::function<void(bool)> changed;
  return changed;
}

void OneFrame() {
  if (!FrameCallback() || !FrameCallback()()) {
    FrameCallback() = nullptr;
    emscripten_cancel_main_loop();
  }
}

}  // namespace

// Called by the page's listeners below.
extern "C" EMSCRIPTEN_KEEPALIVE void stackmatch_visibility_changed(int hidden) {
  if (VisibilityCallback()) VisibilityCallback()(hidden != 0);
}

// clang-format off
EM_JS(void, stackmatch_listen_visibility, (), {
  // pagehide comes when the tab closes or navigates, maybe without a hidden state first.
  let hidden = document.visibilityState === 'hidden';
  const tell = (nowHidden) => {
    if (nowHidden === hidden) return;
    hidden = nowHidden;
    Module._stackmatch_visibility_changed(nowHidden ? 1 : 0);
  };
  document.addEventListener('visibilitychange', () => tell(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => tell(true));
  window.addEventListener('pageshow', () => tell(document.visibilityState === 'hidden'));
});

EM_JS(void, stackmatch_persist, (), {
  // One copy at a time; writes meanwhile fold into one more copy after it.
  if (Module.stackmatchSaving) { Module.stackmatchSaveAgain = true; return; }
  Module.stackmatchSaving = true;
  const copy = () => FS.syncfs(false, (err) => {
    if (err) console.error('stackmatch: the data folder could not be kept in the browser', err);
    if (Module.stackmatchSaveAgain) { Module.stackmatchSaveAgain = false; copy(); return; }
    Module.stackmatchSaving = false;
    Module.stackmatchSaves = (Module.stackmatchSaves || 0) + 1;
  });
  copy();
});

EM_JS(int, stackmatch_copy_text, (const char* text), {
  if (typeof navigator === 'undefined' || !navigator.clipboard || !navigator.clipboard.writeText) return 0;
  const value = UTF8ToString(text);
  navigator.clipboard.writeText(value).catch((err) => console.error('stackmatch: the clipboard refused the text', err));
  return 1;
});
// clang-format on

namespace engine::web {

void RunFrames(std::function<bool()> frame) {
  FrameCallback() = std::move(frame);
  // 0: at the display's rate; 0: return now, the frames come from the browser.
  emscripten_set_main_loop(OneFrame, 0, 0);
}

void OnVisibilityChange(std::function<void(bool hidden)> changed) {
  const bool first = !VisibilityCallback();
  VisibilityCallback() = std::move(changed);
  if (first) stackmatch_listen_visibility();
}

void PersistDataFolder() {
  stackmatch_persist();
}

void ViewportSize(int& width, int& height) {
  width = EM_ASM_INT({ return window.innerWidth; });
  height = EM_ASM_INT({ return window.innerHeight; });
}

bool CopyText(const std::string& text) {
  return stackmatch_copy_text(text.c_str()) != 0;
}

}  // namespace engine::web
