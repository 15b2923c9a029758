// Recordings as read back: a damaged or foreign file is refused with the line
// and the reason, and the game stops with that message instead of playing.
#include <gtest/gtest.h>

#include <string>

#include "app/Recording.h"
#include "support/TestFiles.h"

namespace {

const std::string kHeader =
    R"({"format":"stackmatch recording","version":1,"seed":7,"screen":[1080,1920],)"
    R"("options":{"level":3,"ads":"ready","lang":""},"save":{"lastLv":1}})";

// Walks one file through each kind of line: frame length, pointer, press, outside change, key and
// end. Frame numbers may repeat, as 4 and 12 do here, but they do not go back.
TEST(Recording, AWellFormedOneReadsBack) {
  testing_support::TempFolder dir;
  testing_support::WriteFile(dir / "r", kHeader + "\n" +
                                            R"({"f":1,"dt":0.016666668})"
                                            "\n"
                                            R"({"f":3,"in":"down","x":540.5,"y":960})"
                                            "\n"
                                            R"({"f":4,"in":"up","x":540.5,"y":960})"
                                            "\n"
                                            R"({"f":4,"press":"PlayBtnClick"})"
                                            "\n"
                                            R"({"f":9,"dt":0.02})"
                                            "\n"
                                            R"({"f":10,"out":"pause"})"
                                            "\n"
                                            R"({"f":12,"in":"key","key":"left"})"
                                            "\n"
                                            R"({"f":12,"end":true,"state":{"time":1}})"
                                            "\n");
  std::string error;
  const auto rec = app::ReadRecording(dir / "r", error);
  // Stops the test here on failure, because the lines below dereference `rec`. The reader's own
  // message is printed as the reason.
  ASSERT_TRUE(rec) << error;
  EXPECT_EQ(rec->seed, 7u);
  EXPECT_EQ(rec->endFrame, 12);
  // The four entries are pointer down, pointer up, pause and the left key. The button press goes
  // into a list of its own, and the frame length and end lines count in neither.
  EXPECT_EQ(rec->entries.size(), 4u);
  EXPECT_EQ(rec->presses.size(), 1u);
  ASSERT_TRUE(rec->endState);
  // A frame length holds until another line changes it. The line at frame 1 still answers for
  // frame 8, and frame 9 is the first to get 0.02.
  EXPECT_FLOAT_EQ(rec->FrameLength(8), 0.016666668f);
  EXPECT_FLOAT_EQ(rec->FrameLength(9), 0.02f);
  const engine::Input::Event down = app::InputEventOf(rec->entries[0].data);
  EXPECT_EQ(down.type, engine::Input::EventType::PointerDown);
  EXPECT_FLOAT_EQ(down.position.x, 540.5f);
  app::Options o;
  // The level comes from the header's options, while the seed stands beside them at the top of the
  // header. Both have to arrive in the same `Options`.
  app::ApplyRecordedOptions(*rec, o);
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.sizeGiven);
}

// Frame numbers go back once here, from the quit at 41 to the end at 40, and the file is still
// good. The end frame is the one the end line names, not the highest number in the file.
TEST(Recording, AClosedWindowsQuitComesBeforeTheEndOfTheLastFrame) {
  testing_support::TempFolder dir;
  testing_support::WriteFile(dir / "r", kHeader + "\n" +
                                            R"({"f":1,"dt":0.016666668})"
                                            "\n"
                                            R"({"f":40,"dt":0.015})"
                                            "\n"
                                            R"({"f":41,"out":"quit"})"
                                            "\n"
                                            R"({"f":40,"end":true,"state":{"time":1}})"
                                            "\n");
  std::string error;
  const auto rec = app::ReadRecording(dir / "r", error);
  ASSERT_TRUE(rec) << error;
  EXPECT_EQ(rec->endFrame, 40);
  ASSERT_EQ(rec->entries.size(), 1u);
  // The quit keeps its own frame number 41, although that lies past `endFrame`. Code that walks
  // the entries only up to the end frame would miss it.
  EXPECT_EQ(rec->entries[0].frame, 41);
  EXPECT_TRUE(rec->endState);
  // An end before the run's last frame is damage.
  testing_support::WriteFile(dir / "r", kHeader + "\n" +
                                            R"({"f":40,"dt":0.015})"
                                            "\n"
                                            R"({"f":39,"end":true,"state":{}})"
                                            "\n");
  // This end is also just one frame lower than the line before it, but that line is a frame length
  // and not a quit, so the file is refused. The size of the step back is therefore not what
  // decides.
  EXPECT_FALSE(app::ReadRecording(dir / "r", error));
  EXPECT_NE(error.find("line 3: frame 39 comes after frame 40"), std::string::npos) << error;
}

// Each row is a whole file with one fault, paired with a part of the message it must give. Rows
// that start with `kHeader` test a later line, the others test the header itself.
TEST(Recording, DamagedFilesAreRefusedWithTheLineAndTheReason) {
  // Some numbers are chosen for the conversions behind them. The width 4294968376 is 2^32 + 1080,
  // which would pass as 1080 if it were cut to 32 bits before the range check. The coordinate
  // 1e300 is a valid double, but no float can hold it.
  const struct {
    std::string body, message;
  } cases[] = {
      {"", "empty"},
      {"not json\n", "line 1: not a JSON object"},
      {R"({"format":"something else"})"
       "\n",
       "not a stackmatch recording"},
      {R"({"format":"stackmatch recording","version":9})"
       "\n",
       "another version"},
      {R"({"format":"stackmatch recording","version":1,"seed":-1})"
       "\n",
       "no seed"},
      {R"({"format":"stackmatch recording","version":1,"seed":1,"screen":[10,10],"options":{},"save":{}})"
       "\n",
       "screen size is out of range"},
      {R"({"format":"stackmatch recording","version":1,"seed":1,"screen":[1080,1920],"options":{"deal":"1-X"},"save":{}})"
       "\n",
       "options are damaged"},
      {kHeader + "\n" +
           R"({"in":"key","key":"left"})"
           "\n",
       "line 2: the line has no frame"},
      {kHeader + "\n" +
           R"({"f":0,"in":"key","key":"left"})"
           "\n",
       "out of range"},
      {kHeader + "\n" +
           R"({"f":5,"in":"up","x":1})"
           "\n",
       "numbers x and y"},
      {kHeader + "\n" +
           R"({"f":5,"in":"down","x":1e300,"y":1})"
           "\n",
       "numbers x and y"},
      {kHeader + "\n" +
           R"({"f":5,"in":"jump"})"
           "\n",
       "no input is called"},
      {kHeader + "\n" +
           R"({"f":5,"out":"size","w":5,"h":9})"
           "\n",
       "w and h"},
      {kHeader + "\n" +
           R"({"f":5,"out":"ads","mode":"free"})"
           "\n",
       "ads needs a mode"},
      {kHeader + "\n" +
           R"({"f":5,"dt":-1})"
           "\n",
       "frame length"},
      {kHeader + "\n" +
           R"({"f":5,"dt":0.01})"
           "\n"
           R"({"f":4,"dt":0.01})"
           "\n",
       "line 3: frame 4 comes after frame 5"},
      {kHeader + "\n" +
           R"({"f":5,"end":true,"state":{}})"
           "\n"
           R"({"f":5,"dt":0.01})"
           "\n",
       "after the end"},
      {kHeader + "\n" +
           R"({"f":5,"what":1})"
           "\n",
       "no input, change, press"},
      // Every field a replay reads is checked, whatever the line's first key.
      {R"({"format":"stackmatch recording","version":1,"seed":1,"screen":[1080,1920],"options":{"offline":1},"save":{}})"
       "\n",
       "line 1: the header's options are damaged (offline)"},
      {R"({"format":"stackmatch recording","version":1,"seed":1,"screen":[1080,1920],"options":{"noAnalytics":"yes"},"save":{}})"
       "\n",
       "options are damaged (noAnalytics)"},
      {R"({"format":"stackmatch recording","version":1,"seed":1,"screen":[4294968376,1920],"options":{},"save":{}})"
       "\n",
       "screen size is out of range"},
      {kHeader + "\n" +
           R"({"f":5,"in":"key","key":"left","dt":"fast"})"
           "\n",
       "line 2: the line is no input, change, press, frame length or end (or several"},
      {kHeader + "\n" +
           R"({"f":5,"in":"key","key":"left","press":7})"
           "\n",
       "several"},
      {kHeader + "\n" +
           R"({"f":5,"in":"key","key":"left","end":true})"
           "\n",
       "several"},
      {kHeader + "\n" +
           R"({"f":5,"in":"key","key":"left","x":1})"
           "\n",
       "only the pointer and the wheel have x and y"},
      {kHeader + "\n" +
           R"({"f":5,"in":"text","text":"a","x":1,"y":2})"
           "\n",
       "only the pointer and the wheel have x and y"},
      {kHeader + "\n" +
           R"({"f":5,"dt":1e30})"
           "\n",
       "frame length"},
      {kHeader + "\n" +
           R"({"f":5,"dt":1e-30})"
           "\n",
       "frame length"},
      {kHeader + "\n" +
           R"({"f":5,"out":"size","w":800.5,"h":600})"
           "\n",
       "w and h"},
      {kHeader + "\n" +
           R"({"f":5,"press":"PlayBtnClick","arg":"one"})"
           "\n",
       "arg is a whole number"},
      {kHeader + "\n" + R"({"f":5,"in":")" + std::string(100000, 'j') + "\"}\n",
       "line 2: no input is called \"jjjj"},
  };
  testing_support::TempFolder dir;
  for (const auto& c : cases) {
    testing_support::WriteFile(dir / "r", c.body);
    // A new string for each row, so that a message left over from the row before cannot satisfy
    // the search below.
    std::string error;
    EXPECT_FALSE(app::ReadRecording(dir / "r", error)) << c.body;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.body << " -> " << error;
    // The limit matters for the last row, whose input name is 100000 letters long and would
    // otherwise be copied whole into the message.
    EXPECT_LT(error.size(), 200u) << "the message quotes a bounded part of the line";
  }
  std::string error;
  // A file that cannot be opened has no line to blame, so the message names the failure without a
  // line number.
  EXPECT_FALSE(app::ReadRecording(dir / "missing", error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// Runs the built program as a separate process, so this covers the whole way from the command line
// through the reader to the exit status and the error output.
TEST(RecordingGame, ABadRecordingOrOptionStopsTheRunWithAMessage) {
  testing_support::TempFolder dir;
  testing_support::WriteFile(dir / "bad", kHeader + "\n" +
                                              R"({"f":2,"in":"jump"})"
                                              "\n");
  testing_support::WriteFile(dir / "offline",
                             R"({"format":"stackmatch recording","version":1,"seed":1,)"
                             R"("screen":[1080,1920],"options":{"offline":1},"save":{}})"
                             "\n");
  const std::string bin = testing_support::Quoted(testing_support::BinaryPath("stackmatch"));
  // The rows with `--level` and `--seed` replay the damaged file too, yet expect the complaint
  // about the option, so the conflict is reported ahead of the damage. On Linux `/dev/full` opens
  // normally and fails on writing, unlike the path in a folder that does not exist. `/dev/zero`
  // never ends and holds no line break, so the length limit must work while the line is being
  // read.
  const struct {
    std::string args, message;
  } cases[] = {
      {"--replay " + testing_support::Quoted(dir / "bad"), "line 2: no input is called \"jump\""},
      {"--replay " + testing_support::Quoted(dir / "missing"), "cannot be read"},
      {"--replay " + testing_support::Quoted(dir / "bad") + " --level 4", "leave out --level"},
      {"--replay " + testing_support::Quoted(dir / "bad") + " --seed 4", "leave out --seed"},
      {"--record " + testing_support::Quoted(dir / "no/such/folder/r"), "cannot be written"},
      {"--record /dev/full", "--record /dev/full: the recording cannot be written (No space"},
      {"--replay " + testing_support::Quoted(dir / "offline"),
       "line 1: the header's options are damaged (offline)"},
      {"--script /dev/zero", "/dev/zero:1: the line is longer than 65536 bytes"},
      {"--script " + testing_support::Quoted(dir.path()), "is a folder"},
  };
  for (const auto& c : cases) {
    // The data folder lies inside the temporary one, which keeps these runs away from a player's
    // real save.
    const auto r = testing_support::RunCommand(
        bin + " --headless --data-dir " + testing_support::Quoted(dir / "data") + " " + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
}

}  // namespace
