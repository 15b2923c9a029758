// The system's share sheet, as the game sees it: a title, a subject and a
// text handed over, and one of three outcomes told back on the main thread
// once the sheet closes. The desktop has no share sheet: its backend puts the
// text on the clipboard and says so in a short notice. The recording one keeps
// what it was handed, for headless runs, tests and the snapshot.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scheduler;

enum class ShareResult { Unknown, Shared, NotShared };
// "Unknown", "Shared" or "NotShared".
const char* ToString(ShareResult result);

struct ShareContent {
  std::string title;
  std::string subject;
  std::string text;
};

class ShareSheet {
 public:
  // The outcome and the target the player shared to (empty when unknown).
  using ResultHandler = std::function<void(ShareResult result, const std::string& shareTarget)>;
  virtual ~ShareSheet() = default;
  // Shows the sheet; onResult runs at the routine step of a later frame.
  virtual void Share(const ShareContent& content, ResultHandler onResult) = 0;
};

// Keeps everything it is handed and answers with `result`.
class RecordingShareSheet : public ShareSheet,
                            public std::enable_shared_from_this<RecordingShareSheet> {
 public:
  explicit RecordingShareSheet(Scheduler& scheduler) : scheduler_(scheduler) {}
  void Share(const ShareContent& content, ResultHandler onResult) override;

  ShareResult result = ShareResult::Shared;
  std::vector<ShareContent> shared;

 private:
  Scheduler& scheduler_;
};

// The desktop's stand-in: the text goes onto the system clipboard and
// `notify` shows the player the translated kCopiedNotice; "Shared" when the
// clipboard took it, "NotShared" when it did not.
class ClipboardShareSheet : public ShareSheet,
                            public std::enable_shared_from_this<ClipboardShareSheet> {
 public:
  static constexpr const char* kCopiedNotice = "Copied — paste it anywhere to share";

  ClipboardShareSheet(Scheduler& scheduler, std::function<void(const std::string&)> notify)
      : scheduler_(scheduler), notify_(std::move(notify)) {}
  void Share(const ShareContent& content, ResultHandler onResult) override;

 private:
  Scheduler& scheduler_;
  std::function<void(const std::string&)> notify_;
};

}  // namespace engine
