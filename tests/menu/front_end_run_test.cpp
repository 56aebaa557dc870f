// Runs the game binary headless, as a new user's first command does, and
// reads back the screenshots it leaves in ScreenShot under the user folder,
// its log and the sound it plays (recorded by SDL's disk audio driver): the
// demo run walks the boot logos, the title and the main menu and starts CPU
// against CPU from there.
#include "game_run_support.h"

#include <future>

namespace {
class FrontEndRun : public GameRunTest {};

int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

::testing::AssertionResult PixelNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << actual << ", want 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// The samples of a 16-bit stereo recording of SDL's disk audio driver.
std::vector<int16_t> Samples(const fs::path& recording) {
    const std::string bytes = ReadBytes(recording);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return samples;
}

int Peak(const int16_t* begin, const int16_t* end) {
    int peak = 0;
    for (const int16_t* at = begin; at != end; ++at) peak = std::max(peak, std::abs(int(*at)));
    return peak;
}

int RecordingPeak(const fs::path& recording) {
    const std::vector<int16_t> samples = Samples(recording);
    return Peak(samples.data(), samples.data() + samples.size());
}

// Tenths of a second of the recording (48 kHz) whose peak passes the level.
int LoudTenths(const fs::path& recording, int level) {
    const std::vector<int16_t> samples = Samples(recording);
    constexpr size_t kTenth = 48000 / 10 * 2;
    int count = 0;
    for (size_t start = 0; start + kTenth <= samples.size(); start += kTenth)
        count += Peak(samples.data() + start, samples.data() + start + kTenth) > level;
    return count;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) whose green is bright (the
// key guide's and the menu's white text).
int BrightPixels(const ImagePixels& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += Channel(image.argb[size_t(y) * 1280 + size_t(x)], 8) > 220;
    return count;
}

// The first logo fills the whole screen: its dark card from edge to edge and
// the game's name in warm yellow across the middle. (A seed makes the
// wake-up's loaders finish at their first poll, so frame 140, after the
// start-up questions for the missing SYS-DATA and REP-DATA, is the logo's
// however busy the machine is.)
TEST_F(FrontEndRun, OneScheduledShotShowsTheFirstLogoOverTheWholeScreen) {
    ASSERT_EQ(RunGame("--frames 30 --screenshot-frames 20"), 0);
    fs::remove_all(root / "user" / "ScreenShot");
    ASSERT_EQ(RunGame("--seed 7 --frames 150 --screenshot-frames 140"), 0);
    const std::vector<std::string> shots = Screenshots();
    ASSERT_EQ(shots, std::vector<std::string>{"00000000.png"});
    const ImagePixels image = ReadShot(shots[0]);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    auto at = [&](int x, int y) { return image.argb[size_t(y) * 1280 + size_t(x)]; };
    EXPECT_TRUE(PixelNear(at(2, 2), 0x101828, 6)) << "the card's top edge";
    EXPECT_TRUE(PixelNear(at(1277, 717), 0x02040A, 6)) << "the card reaches the bottom right corner";
    int yellow = 0;
    for (int x = 340; x < 940; x += 2) yellow += Channel(at(x, 330), 16) > 200 && Channel(at(x, 330), 0) < 160;
    EXPECT_GT(yellow, 20) << "the name lettered across the middle";
}

// The same seed gives the same frames, through the front end, character
// select's load and into the battle, however long the loaders take: the two
// runs go at the same time, each in a copy of one user folder.
TEST_F(FrontEndRun, TwoRunsWithTheSameSeedShowTheSamePictures) {
    // Both runs start from the user folder a first run left: what a run
    // saves (records, counters) would otherwise set the second apart.
    ASSERT_EQ(RunGame("--frames 30"), 0);
    const fs::path users[2] = {root / "first", root / "second"};
    std::future<int> statuses[2];
    for (int i = 0; i < 2; ++i) {
        fs::copy(root / "user", users[i], fs::copy_options::recursive);
        statuses[i] = std::async(std::launch::async, [user = users[i]] {
            return RunGameIn(user, user.string() + "-log.txt",
                             "--seed 1234 --frames 2400 --screenshot-frames 300,600,1200,2400");
        });
    }
    std::vector<std::string> runs[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(statuses[i].get(), 0);
        for (const std::string& name : ScreenshotsIn(users[i])) runs[i].push_back(ReadBytes(users[i] / "ScreenShot" / name));
    }
    ASSERT_EQ(runs[0].size(), 4u);
    ASSERT_EQ(runs[1].size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(runs[0][i] == runs[1][i]) << "shot " << i << " differs";
}

TEST_F(FrontEndRun, EveryScheduledFrameAddsTheNextNumberedShot) {
    fs::create_directories(root / "user" / "ScreenShot");
    std::ofstream(root / "user" / "ScreenShot" / "00000001.png") << "kept";
    ASSERT_EQ(RunGame("--frames 40 --screenshot-frames 10,30"), 0);
    EXPECT_EQ(Screenshots(), (std::vector<std::string>{"00000000.png", "00000001.png", "00000002.png"}));
    EXPECT_EQ(ReadShot("00000002.png").width, 1280);
    std::ifstream kept(root / "user" / "ScreenShot" / "00000001.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept") << "an existing shot is never replaced";
}

// The main menu's music reaches the sound output, at the volume the
// settings give it.
TEST_F(FrontEndRun, HeadlessRunRecordsTheMainMenuMusic) {
    const fs::path recording = root / "output.raw";
    ASSERT_EQ(RunGame("--seed 7 --frames 600", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + recording.string() + "' "), 0);
    EXPECT_NE(Log().find("demo: the main menu"), std::string::npos) << Log();
    ASSERT_GT(ReadBytes(recording).size(), 48000u);
    EXPECT_GT(RecordingPeak(recording), 1000);
}

// The road a new user's first run walks: the logos, the title, the main
// menu, then CPU against CPU through character select, where the CPU takes
// both sides' default fighters, and the VS screen into the battle, within
// 1500 frames; the screenshots show each step. (A seed makes every loader
// finish at its first poll, so the frames of each step are fixed.)
TEST_F(FrontEndRun, TheDemoPassesTheLogosTitleAndMenuAndReachesTheFight) {
    ASSERT_EQ(RunGame("--seed 7 --frames 1500 --screenshot-frames 120,320,420,1490"), 0);
    const std::string log = Log();
    size_t at = 0;
    for (const char* step : {"demo: the boot logos", "demo: the title", "demo: the main menu",
                             "demo: starting VersusCvC_Auto from the main menu",
                             "demo: character select", "demo: kesra against ombrel; the VS screen",
                             "demo: entering the battle", "BattleProc Create"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << log;
    }
    ASSERT_EQ(Screenshots().size(), 4u);
    const ImagePixels title = ReadShot("00000001.png");
    const ImagePixels menu = ReadShot("00000002.png");
    EXPECT_GT(BrightPixels(title, 1000, 688, 1240, 712), 20) << "the title's key guide";
    EXPECT_GT(BrightPixels(menu, 90, 100, 300, 125), 20) << "the main menu's first item";
    // The navigator, the system voice's fighter, stands right of the list
    // in warm colours the blue backdrop does not have.
    int warm = 0;
    for (int y = 200; y < 680; ++y)
        for (int x = 880; x < 1240; ++x) {
            const uint32_t argb = menu.argb[size_t(y) * 1280 + size_t(x)];
            warm += Channel(argb, 16) > 150 && Channel(argb, 16) > Channel(argb, 0) + 60;
        }
    EXPECT_GT(warm, 1000) << "the navigator beside the list (the menu still fading in)";
}

// Pixels of the rectangle [x0, x1) x [y0, y1) in strong warm colours (the
// life bars' orange, the key guide has none).
int WarmPixels(const ImagePixels& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t argb = image.argb[size_t(y) * 1280 + size_t(x)];
            count += Channel(argb, 16) > 200 && Channel(argb, 16) > Channel(argb, 0) + 80;
        }
    return count;
}

// A person who reaches the title and waits hears the system voice call the
// game's name and then the title's music (the DemoSound option is on for a
// new player); the logos before them are silent. The call alone lasts
// under two seconds, the music the ten seconds after it.
TEST_F(FrontEndRun, TheTitleCallsTheGamesNameAndItsMusicFollows) {
    const fs::path recording = root / "output.raw";
    const fs::path keys = root / "keys.txt";
    std::ofstream(keys) << kSkipOpeningMovie;
    ASSERT_EQ(RunGame("--no-demo --seed 7 --frames 1300 --input '" + keys.string() + "'",
                      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + recording.string() + "' "),
              0);
    const std::string log = Log();
    size_t at = 0;
    for (const char* step : {"title: waiting for the player", "title: the system voice calls the game's name",
                             "title: the call has ended; the music starts"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << log;
    }
    EXPECT_GT(RecordingPeak(recording), 5000) << "the title call";
    EXPECT_GT(LoudTenths(recording, 500), 40) << "the music after the call";
}

// Left alone at the title, the game plays its attract demo: thirty seconds
// on, the VS screen shows the two default fighters, the CPU fights both
// sides (both life bars up), and when the demo fight is over (by frame
// 6000) the game goes back through the logos and the opening movie to the
// title, which waits again. The movie plays on the wall clock, so the person
// presses decide now and then from then on, which skips it (and opens the
// main menu once the title is back).
TEST_F(FrontEndRun, AnIdleTitlePlaysTheAttractDemoAndComesBack) {
    const fs::path keys = root / "keys.txt";
    {
        std::ofstream out(keys);
        out << kSkipOpeningMovie;
        for (int frame = 6000; frame < 9000; frame += 60) out << frame << " key J\n" << frame + 4 << " key\n";
    }
    ASSERT_EQ(RunGame("--no-demo --seed 7 --frames 9100 --screenshot-frames 700,2450,2700 --input '" +
                      keys.string() + "'"),
              0);
    const std::string log = Log();
    size_t at = 0;
    for (const char* step : {"title: waiting for the player", "title: thirty seconds without a key; the attract demo",
                             "BattleProc Create", "title: waiting for the player"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << log;
        ++at;
    }
    EXPECT_EQ(log.find("demo:"), std::string::npos) << "no demo run pressed a key\n" << log;
    ASSERT_EQ(Screenshots().size(), 3u);
    const ImagePixels title = ReadShot("00000000.png");
    const ImagePixels versus = ReadShot("00000001.png");
    const ImagePixels fight = ReadShot("00000002.png");
    EXPECT_GT(BrightPixels(title, 1000, 688, 1240, 712), 20) << "the title's key guide";
    EXPECT_EQ(BrightPixels(versus, 1000, 688, 1240, 712), 0) << "the VS screen, not the title";
    EXPECT_GT(Differing(title, versus, 0, 0, 1280, 720), 300000) << "the VS screen's fighters";
    EXPECT_GT(WarmPixels(fight, 140, 55, 590, 82), 1000) << "the left life bar";
    EXPECT_GT(WarmPixels(fight, 690, 55, 1140, 82), 1000) << "the right life bar";
}

// --mode notice goes through the logos, the title and the main menu to the
// notice picture: its heading and lines on the dark card over the whole
// screen; after its hold it fades out to the title, which passes on to the
// main menu.
TEST_F(FrontEndRun, TheNoticeModeShowsTheNoticePictureThenGoesOnToTheTitle) {
    ASSERT_EQ(RunGame("--mode notice --seed 7 --frames 1700 --screenshot-frames 800"), 0);
    const std::string log = Log();
    size_t at = 0;
    for (const char* step : {"demo: starting Notice from the main menu", "demo: scene 34", "demo: the title"}) {
        at = log.find(step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << log;
    }
    ASSERT_EQ(Screenshots().size(), 1u);
    const ImagePixels notice = ReadShot("00000000.png");
    EXPECT_GT(BrightPixels(notice, 480, 180, 800, 255), 3000) << "the notice's heading";
    EXPECT_GT(BrightPixels(notice, 250, 360, 1030, 480), 3000) << "the notice's lines";
    EXPECT_EQ(BrightPixels(notice, 0, 560, 1280, 720), 0) << "nothing over the card's foot (no key guide, no menu)";
}

// --no-demo leaves a headless run at the title, as a player who presses
// nothing.
TEST_F(FrontEndRun, NoDemoWaitsAtTheTitle) {
    ASSERT_EQ(RunGame("--no-demo --frames 700"), 0);
    const std::string log = Log();
    EXPECT_EQ(log.find("demo:"), std::string::npos) << log;
    EXPECT_EQ(log.find("BattleProc Create"), std::string::npos) << log;
}

}  // namespace
