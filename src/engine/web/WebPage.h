// The browser page the wasm build runs in: its frames, its life (hidden,
// shown, left), the data folder kept in the browser's storage, and the
// clipboard. The page's script (web/pre.js) mounts the data folder and takes
// the tab's lock before the game starts. Compiled only for the wasm build.
#pragma once

#include <functional>
#include <string>

namespace engine::web {

// The data folder, kept in the browser's storage (IndexedDB).
inline constexpr const char* kDataFolder = "/data";

// Runs frame() on every animation frame of the page until it returns false;
// returns at once (the browser calls back).
void RunFrames(std::function<bool()> frame);

// Calls changed(true) at once when the page is hidden or left, and
// changed(false) when it shows again: a hidden page gets no frames, so
// whatever must be kept is kept in the call.
void OnVisibilityChange(std::function<void(bool hidden)> changed);

// Copies the data folder to the browser's storage: after every atomic write
// and commit. Copies started while one runs are folded into one more.
void PersistDataFolder();

// The viewport's size in CSS pixels.
void ViewportSize(int& width, int& height);

// Copies text to the clipboard (navigator.clipboard); false when the page
// has no clipboard.
bool CopyText(const std::string& text);

}  // namespace engine::web
