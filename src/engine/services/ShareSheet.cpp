/*
 * Both share sheets end the same way: after storing the content or copying its text, they pass the
 * outcome to one helper that queues the handler on the scheduler, so the handler does not run
 * inside Share itself.
 */
#include "engine/services/ShareSheet.h"

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/SdlBackend.h"

namespace engine {

const char* ToString(ShareResult result) {
  switch (result) {
    case ShareResult::Unknown:
      return "Unknown";
    case ShareResult::Shared:
      return "Shared";
    case ShareResult::NotShared:
      return "NotShared";
  }
  // Reached only by a value outside the three enumerators, such as a cast integer.
  return "Unknown";
}

namespace {
// The answer comes back as a sheet's would: later, on the main thread.
void Answer(Scheduler& scheduler, const std::weak_ptr<const void>& owner,
            ShareSheet::ResultHandler onResult, ShareResult result) {
  if (!onResult) return;
  // The closure owns the handler and the result, so it needs nothing from Share's stack. The
  // target is empty because neither sheet learns it.
  scheduler.Wait(owner, 0, false,
                 [onResult = std::move(onResult), result] { onResult(result, ""); });
}
}  // namespace

void RecordingShareSheet::Share(const ShareContent& content, ResultHandler onResult) {
  shared.push_back(content);
  Answer(scheduler_, weak_from_this(), std::move(onResult), result);
}

void ClipboardShareSheet::Share(const ShareContent& content, ResultHandler onResult) {
  ShareResult result = ShareResult::Shared;
  std::string error;
  const SdlBackend* sdl = LoadSdlBackend(error);
  // The short circuit keeps a null backend from being called; either failure also skips the
  // notice.
  if (!sdl || !sdl->copyText(content.text, error)) {
    Log::Error("could not copy the share text: " + error);
    result = ShareResult::NotShared;
  } else if (notify_) {
    notify_(Localization::Term(kCopiedNotice));
  }
  Answer(scheduler_, weak_from_this(), std::move(onResult), result);
}

}  // namespace engine
