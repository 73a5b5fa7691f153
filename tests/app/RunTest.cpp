// Runs the game executable headless as a tester would, and checks what it leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/GameProcess.h"
#include "tests/support/TestSupport.h"

namespace pt::test {
namespace {

class RunTest : public ::testing::Test {
 protected:
  std::string folder_ = TempFolder();
  std::string data_ = folder_ + "/data";
};

TEST_F(RunTest, SameSeedAndInputGiveByteIdenticalStateDumps) {
  std::string script = folder_ + "/in.jsonl";
  std::ofstream(script) << R"({"frame": 3, "key": "W", "down": true})"
                           "\n"
                        << R"({"frame": 9, "key": "W", "down": false})"
                           "\n";
  std::vector<std::string> dumps;
  for (int run = 0; run < 2; ++run) {
    std::string out = folder_ + "/state" + std::to_string(run) + ".json";
    std::filesystem::remove_all(data_);
    RunResult r = RunGame({"--headless", "--frames", "45", "--seed", "5", "--data-dir", data_,
                           "--input", script, "--state-out", out},
                          folder_);
    ASSERT_EQ(r.status, 0) << r.err;
    dumps.push_back(ReadFile(out));
  }
  EXPECT_EQ(FirstDifference(dumps[0], dumps[1]), "");
  auto state = nlohmann::json::parse(dumps[0]);
  EXPECT_EQ(state["frame"], 45);
  EXPECT_DOUBLE_EQ(state["time"].get<double>(), 1.5);
  EXPECT_TRUE(state.contains("objects"));
  EXPECT_TRUE(state.contains("prefs"));
}

TEST_F(RunTest, RefusesWhatItCannotRunWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--headless", "--scene", "Nowhere"}, 2, "no scene named 'Nowhere'"},
      {{"--headless", "--input", "/nonexistent/in.jsonl"}, 2, "/nonexistent/in.jsonl"},
      {{"--headless", "--frames", "x"}, 2, "--frames"},
      {{"--headless", "--screenshot", "s.png"}, 2, "--screenshot needs rendering"},
      {{"--headless", "--state-at", "5"}, 2, "--state-at needs --state-out"},
      // Refused before the run, not after it: a folder that does not exist, a folder as file.
      {{"--headless", "--frames", "2", "--state-out", "/nonexistent/dir/s.json"},
       2,
       "/nonexistent/dir/s.json"},
      {{"--headless", "--frames", "2", "--state-out", folder_}, 2, "is a folder"},
      {{"--headless", "--frames", "2", "--audio-out", folder_}, 2, "is a folder"},
      {{"--headless", "--input", folder_}, 2, "is a folder"},
      {{"--headless", "--input", "/dev/zero"}, 2, "larger than 64 MiB"},
      {{"--headless", "--input", folder_ + "/huge.jsonl"}, 2, "larger than 64 MiB"},
      // Numbers beyond their type are refused, not saturated or wrapped.
      {{"--headless", "--frames", "9223372036854775808"}, 2, "--frames"},
      {{"--headless", "--frames", "-1"}, 2, "--frames"},
      {{"--headless", "--seed", "18446744073709551616"}, 2, "--seed"},
      {{"--headless", "--seed", "-1"}, 2, "--seed"},
      {{"--headless", "--safe-area", "nan,0,100,100"}, 2, "--safe-area"},
      {{"--headless", "--safe-area", "0,0,inf,100"}, 2, "--safe-area"},
      {{"--headless", "--safe-area", "0,0,1e39,100"}, 2, "--safe-area"},
      // A write that fails at the end makes the run fail.
      {{"--headless", "--frames", "2", "--state-out", "/dev/full"}, 1, "/dev/full"},
      {{"--headless", "--frames", "2", "--audio-out", "/dev/full"}, 1, "/dev/full"},
  };
  // A sparse file: large, but without taking the disk.
  { std::ofstream(folder_ + "/huge.jsonl"); }
  std::filesystem::resize_file(folder_ + "/huge.jsonl", (64u << 20) + 1);
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", data_});
    RunResult r = RunGame(args, folder_);
    EXPECT_EQ(r.status, c.status) << c.mentions << " " << c.args.back();
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
  }
  // The device is still a device (a run as root once replaced it with a regular file).
  EXPECT_EQ(std::filesystem::status("/dev/full").type(), std::filesystem::file_type::character);
}

// Output files through a link, or to a FIFO, are written through: the link stays a link, the
// FIFO gets the bytes, and no temporary file is left anywhere.
TEST_F(RunTest, OutputsThroughLinksAndFifosAreWrittenThrough) {
  namespace fs = std::filesystem;
  std::string real = folder_ + "/real.json", link = folder_ + "/link.json";
  std::ofstream(real) << "old";
  fs::create_symlink(real, link);
  std::string wavReal = folder_ + "/sound/real.wav", wavLink = folder_ + "/sound.wav";
  fs::create_directories(folder_ + "/sound");
  fs::create_symlink(wavReal, wavLink);  // to a name not taken yet
  std::string fifo = folder_ + "/fifo.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::string fromFifo;
  std::thread reader([&] { fromFifo = ReadFile(fifo); });
  RunResult r = RunGame({"--headless", "--frames", "2", "--data-dir", data_, "--state-out", link,
                         "--audio-out", wavLink},
                        folder_);
  ASSERT_EQ(r.status, 0) << r.err;
  RunResult toFifo =
      RunGame({"--headless", "--frames", "2", "--data-dir", data_, "--state-out", fifo}, folder_);
  reader.join();
  EXPECT_EQ(toFifo.status, 0) << toFifo.err;

  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(wavLink));
  EXPECT_EQ(nlohmann::json::parse(ReadFile(real))["frame"], 2);
  EXPECT_EQ(ReadFile(wavReal).substr(0, 4), "RIFF");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(nlohmann::json::parse(fromFifo)["frame"], 2);
  for (const auto& e : fs::recursive_directory_iterator(folder_))
    EXPECT_EQ(e.path().filename().string().find(".write-"), std::string::npos) << e.path();
}

TEST_F(RunTest, BadScriptLinesAreReportedWithFileAndLineAndSkipped) {
  std::string script = folder_ + "/bad.jsonl";
  std::ofstream(script) << R"({"frame": 1, "key": "W", "down": true})"
                           "\n"
                        << "not json\n";
  RunResult r =
      RunGame({"--headless", "--frames", "3", "--data-dir", data_, "--input", script}, folder_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(script + ":2"), std::string::npos) << r.err;
}

TEST_F(RunTest, QuitFromTheScriptEndsTheRunEarly) {
  std::string script = folder_ + "/quit.jsonl";
  std::ofstream(script) << R"({"frame": 4, "app": "quit"})"
                           "\n";
  std::string out = folder_ + "/quit.json";
  RunResult r = RunGame(
      {"--headless", "--frames", "100", "--data-dir", data_, "--input", script, "--state-out", out},
      folder_);
  ASSERT_EQ(r.status, 0) << r.err;
  auto state = nlohmann::json::parse(ReadFile(out));
  EXPECT_LT(state["frame"].get<int>(), 10);
}

// The mixed sound of a headless run is a 16-bit stereo 48 kHz WAV as long as the run, the same
// bytes every time.
TEST_F(RunTest, HeadlessSoundCaptureIsAsLongAsTheRunAndRepeats) {
  std::vector<std::string> files;
  for (int run = 0; run < 2; ++run) {
    std::string wav = folder_ + "/out" + std::to_string(run) + ".wav";
    std::filesystem::remove_all(data_);
    RunResult r =
        RunGame({"--headless", "--frames", "60", "--data-dir", data_, "--audio-out", wav}, folder_);
    ASSERT_EQ(r.status, 0) << r.err;
    files.push_back(ReadFile(wav));
  }
  EXPECT_TRUE(files[0] == files[1]);
  const std::string& wav = files[0];
  ASSERT_GE(wav.size(), 44u);
  auto u16 = [&](size_t at) { return uint16_t(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  EXPECT_EQ(u16(22), 2);       // channels
  EXPECT_EQ(u32(24), 48000u);  // sample rate
  EXPECT_EQ(u16(34), 16);      // bits per sample
  // Two seconds of frames at 30 a second: 96,000 stereo sample frames of 4 bytes.
  EXPECT_EQ(wav.size() - 44, 2u * 48000u * 4u);
}

TEST_F(RunTest, OffscreenRunWritesAScreenshotOfTheFrameAsked) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string png = folder_ + "/shot.png";
  RunResult r = RunGame({"--frames", "10", "--screenshot-frame", "4", "--screen", "320x200",
                         "--data-dir", data_, "--screenshot", png},
                        folder_);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Screenshot of frame 4 written to " + png), std::string::npos) << r.err;
  std::string bytes = ReadFile(png);
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
  };
  EXPECT_EQ(be32(16), 320u);
  EXPECT_EQ(be32(20), 200u);

  // A screenshot that cannot be written makes the run fail.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  r = RunGame(
      {"--frames", "3", "--screen", "320x200", "--data-dir", data_, "--screenshot", "/dev/full"},
      folder_);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pt::test
