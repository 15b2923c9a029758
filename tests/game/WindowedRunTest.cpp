// The game binary in a window (SDL's dummy video driver stands in for a
// display): the first drawn frame is saved, and closing the window quits
// cleanly, with the quit hooks saving the record.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "StorageTestSupport.h"

namespace {

using storage_test::TempFolder;

TEST(GameBinary, WindowedRunSavesItsFirstFrameAndQuitsOnClose) {
  TempFolder dir;
  storage_test::InstallKey();
  const std::string png = dir / "first.png";
  const std::string log = dir / "game.err";
  // The window is closed once the game reports its first frame saved (SDL turns
  // the terminate signal into a quit request). The game is polled rather than
  // given a fixed time, so a slow machine only makes the test slower; the
  // minute is a bound for a game that hangs, not a wait.
  std::string cmd =
      "SDL_VIDEODRIVER=dummy " + storage_test::Quoted(storage_test::BinaryPath("stackmatch")) +
      " --size 270x480 --data-dir " + storage_test::Quoted(dir / "data") + " --screenshot " +
      storage_test::Quoted(png) + " 2> " + storage_test::Quoted(log) +
      " & pid=$!; i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 1200 ] && "
      "! grep -q 'first frame saved' " +
      storage_test::Quoted(log) +
      "; do sleep 0.05; i=$((i+1)); done; kill -TERM $pid 2>/dev/null; wait $pid";
  const auto r = storage_test::RunCommand(cmd);
  const std::string err = storage_test::ReadFile(log);
  ASSERT_EQ(r.status, 0) << err << r.err;
  EXPECT_NE(err.find("first frame saved"), std::string::npos) << err;
  SDL_Surface* s = IMG_Load(png.c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 270);
  EXPECT_EQ(s->h, 480);
  SDL_FreeSurface(s);
  // The quit hooks ran: the record of this run was saved.
  const auto record =
      game::GameSaveData::FromJson(game::Crypt::Decrypt(storage_test::ReadFile(dir / "data/sav")));
  EXPECT_EQ(record.openCnt, 1u);

  // Without a display at all the game says what to do instead, and fails.
  const auto none =
      storage_test::RunCommand("SDL_VIDEODRIVER=nosuchdriver " +
                               storage_test::Quoted(storage_test::BinaryPath("stackmatch")) +
                               " --data-dir " + storage_test::Quoted(dir / "data2"));
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("--headless"), std::string::npos) << none.err;

  // Nor does it fall back to SDL's invisible window when no display is set:
  // it would run at full speed where nobody sees it. (timeout ends a run that hangs.)
  const auto hidden =
      storage_test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 " +
                               storage_test::Quoted(storage_test::BinaryPath("stackmatch")) +
                               " --data-dir " + storage_test::Quoted(dir / "data3"));
  EXPECT_EQ(hidden.status, 1) << hidden.err;
  EXPECT_NE(hidden.err.find("xvfb-run"), std::string::npos) << hidden.err;
}

// Without a window manager another client may destroy the game's window
// under it (`xdotool windowclose`): the game loses its display as at a close,
// saving first, and ends normally.
TEST(GameBinary, AWindowDestroyedFromOutsideEndsTheRunAsAClose) {
  if (storage_test::RunCommand("command -v xvfb-run && command -v xdotool").status != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/setup.sh installs them)";
  TempFolder dir;
  storage_test::InstallKey();
  const std::string log = dir / "game.err";
  storage_test::WriteFile(
      dir / "close.sh",
      storage_test::Quoted(storage_test::BinaryPath("stackmatch")) +
          " --size 270x480 --audio none --data-dir " + storage_test::Quoted(dir / "data") +
          " --screenshot " + storage_test::Quoted(dir / "first.png") + " 2> " +
          storage_test::Quoted(log) +
          " & pid=$!\n"
          "i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 1200 ] && ! grep -q 'first frame "
          "saved' " +
          storage_test::Quoted(log) +
          "; do sleep 0.05; i=$((i+1)); done\n"
          "for w in $(xdotool search --pid $pid); do xdotool windowclose $w; done\n"
          "wait $pid\n");
  const auto r = storage_test::RunCommand("timeout 120 xvfb-run -a sh " +
                                          storage_test::Quoted(dir / "close.sh"));
  const std::string err = storage_test::ReadFile(log);
  ASSERT_EQ(r.status, 0) << err << r.err;
  EXPECT_EQ(err.find("X Error"), std::string::npos) << err;
  // The quit hooks ran: after the fresh record's write, the quit's save (and
  // the pause's, when the window was seen going away first).
  const auto record =
      game::GameSaveData::FromJson(game::Crypt::Decrypt(storage_test::ReadFile(dir / "data/sav")));
  EXPECT_EQ(record.openCnt, 1u);
  EXPECT_GE(record.dataVersion, 2);
}

}  // namespace
