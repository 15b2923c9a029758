/*
 * Shows one message at a time and hides it by a delayed call that first checks whether its message
 * is still the latest.
 */
#include "game/ui/NoticeStrip.h"

#include "game/Helper.h"

namespace game {

void NoticeStrip::ShowNotice(const std::string& text) {
  if (!noticeBox || !noticeTx) return;
  noticeTx->text = text;
  noticeBox->SetActive(true);
  // If A takes 1 and B takes 2, A's timer finds 2 and leaves B's message up.
  const int shown = ++*noticeCnt_;
  Helper::DW(
      kNoticeTime,
      [count = std::weak_ptr<int>(noticeCnt_), box = noticeBox->ref(), shown] {
        const auto cnt = count.lock();
        if (cnt && *cnt == shown && box) box->SetActive(false);
      },
      "ShowNotice");
}

std::string NoticeStrip::CurrentNotice() const {
  return noticeBox && noticeTx && noticeBox->activeSelf() ? noticeTx->text : std::string();
}

}  // namespace game
