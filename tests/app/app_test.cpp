/*
 * Checks the command line twice over: ParseOptions directly, and the whole program through its
 * exit code and what it leaves on disk. The Options tests cover accepted values, defaults and the
 * wording of errors. The ProgramTest cases run the game in the fixture's directory, then read back
 * its trace, log, store dumps and report dumps. Several need an earlier run to create the store
 * and compare the data directory's hashes before and after, so the order of runs within a test
 * matters. Exit code 2 stands for refused options and 1 for a failure to read or write.
 */
#include <gtest/gtest.h>

#include <array>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "engine/platform/key_value_store.h"
#include "tests/app/program_fixture.h"

namespace pursuit::app {
namespace {

namespace fs = std::filesystem;

TEST(Options, BadOptionsGiveUsageAndExitCodeTwo) {
  // Several entries sit just past a limit or would pass if a number wrapped: 4294967836 is 2^32 +
  // 540, so a size cut to 32 bits would look like a good 540, and 18446744073709551616 is 2^64,
  // one more than the largest seed.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"}, {"--fps", "0"}, {"--fps", "fast"}, {"--seconds", "-1"}, {"--seconds", "1e30"},
      {"--level", "0"}, {"--level", "13"}, {"--seed"}, {"stray"},
      {"--ads", "sometimes"}, {"--ads", "instant"}, {"--ad-seconds", "-1"}, {"--ad-seconds", "nan"},
      {"--fps", "nan"}, {"--seconds", "nan"},
      {"--dump-store", "--dump-reports"},
      {"--seed", "-1"}, {"--seed", "18446744073709551616"}, {"--seed", ""}, {"--seed", "0x10"}, {"--seed", "1.5"},
      {"--seconds", "0x10"}, {"--seconds", "abc"}, {"--seconds", "inf"}, {"--level", "5x"}, {"--fps", " 40"},
      {"--data-dir", ""}, {"--log", ""}, {"--trace", ""}, {"--screenshot", ""},
      {"--size", "540"}, {"--size", "0x960"}, {"--size", "540x960x2"}, {"--size", "99999x960"},
      {"--size", " 540x 960"}, {"--size", "+540x+960"}, {"--size", "-540x960"}, {"--size", "540x960 "},
      {"--size", "4294967836x960"}, {"--size", "540x4294967836"}, {"--size", "15x960"}, {"--size", "540x8193"},
      {"--size", "540.5x960"}, {"--size", "0x21Cx960"}, {"--size", "x960"}, {"--size", "540x"}, {"--size", ""},
  };
  for (const auto& args : bad) {
    ParseResult r = ParseOptions(args);
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_EQ(r.exitCode, 2) << args[0];
    // Looks for one known option name, so the usage text can be reworded without breaking the
    // test.
    EXPECT_NE(r.message.find("--headless"), std::string::npos) << "usage is shown";
  }
}

TEST(Options, MessagesSayWhatIsWrongInALineOfReadableLength) {
  // rfind with position 0 can match only at the start, so a result of 0 means that the message
  // begins with this text.
  EXPECT_EQ(ParseOptions({"--seconds", "abc"}).message.rfind("--seconds: 'abc' is not a number\n", 0), 0u);
  EXPECT_EQ(ParseOptions({"--seed", "-1"}).message.rfind("--seed: '-1' is not a whole number", 0), 0u);
  EXPECT_EQ(ParseOptions({"--log", ""}).message.rfind("--log: needs a path", 0), 0u);
  // Ten million digits show that a message does not echo its argument in full.
  const std::string huge(10'000'000, '7');
  for (const char* option : {"--seconds", "--ads", "--seed"}) {
    ParseResult r = ParseOptions({option, huge});
    EXPECT_EQ(r.exitCode, 2);
    // A message without a line break fails here too, since find then returns npos, which is far
    // above 300.
    EXPECT_LT(r.message.find('\n'), 300u) << option;
  }
  ParseResult stray = ParseOptions({huge});
  EXPECT_LT(stray.message.find('\n'), 300u);
  // The largest unsigned 64-bit value is still a good seed and must come through exactly, with no
  // detour through a double.
  ParseResult most = ParseOptions({"--seed", "18446744073709551615"});
  ASSERT_TRUE(most.options);
  EXPECT_EQ(most.options->seed, 18446744073709551615u);
}

TEST(Options, DefaultsAndValues) {
  ParseResult none = ParseOptions({});
  ASSERT_TRUE(none.options);
  EXPECT_EQ(none.options->fps, 40);
  // The run length is optional, and without the option it has no value at all rather than a zero.
  EXPECT_FALSE(none.options->seconds);
  EXPECT_FALSE(none.options->headless);

  ParseResult r = ParseOptions({"--headless", "--seconds", "2.5", "--fps", "60", "--seed", "9", "--level", "3",
                                "--data-dir", "d", "--trace", "t.jsonl"});
  ASSERT_TRUE(r.options);
  EXPECT_TRUE(r.options->headless);
  // 2.5 has an exact binary form, so plain equality is enough.
  EXPECT_EQ(*r.options->seconds, 2.5);
  EXPECT_EQ(r.options->fps, 60);
  EXPECT_EQ(r.options->seed, 9u);
  EXPECT_EQ(r.options->level, 3);
  EXPECT_EQ(r.options->dataDir, "d");
  EXPECT_EQ(r.options->traceFile, "t.jsonl");
}

TEST(Options, SizeIsTwoPlainDecimalsInRange) {
  // 16 and 8192 are the ends of the range, matching the refused 15 and 8193 above; an upper-case X
  // separates as well.
  const std::tuple<const char*, int, int> good[] = {{"540x960", 540, 960}, {"16x8192", 16, 8192}, {"1920X1080", 1920, 1080}};
  for (auto [text, w, h] : good) {
    ParseResult r = ParseOptions({"--size", text});
    ASSERT_TRUE(r.options) << text;
    EXPECT_EQ(r.options->width, w);
    EXPECT_EQ(r.options->height, h);
  }
}

TEST(Options, AutoplayTakesAnOptionalMode) {
  EXPECT_FALSE(ParseOptions({"--headless"}).options->autoplay);
  // The word after --autoplay is taken as its mode only if it is not another option: here
  // --headless stays an option and the mode falls back to win.
  EXPECT_EQ(ParseOptions({"--autoplay", "--headless"}).options->autoplay, "win");
  EXPECT_EQ(ParseOptions({"--headless", "--autoplay"}).options->autoplay, "win");
  EXPECT_EQ(ParseOptions({"--autoplay", "lose", "--seconds", "3"}).options->autoplay, "lose");
  // A plain word that is no known mode is an error, not a stray argument to skip.
  EXPECT_EQ(ParseOptions({"--autoplay", "draw"}).exitCode, 2);
}

TEST(Options, DevShowsTheDeveloperPanel) {
  EXPECT_FALSE(ParseOptions({"--headless"}).options->dev);
  EXPECT_TRUE(ParseOptions({"--headless", "--dev"}).options->dev);
}

TEST(Options, PublisherOptions) {
  // Without options, ads are ready, last 3 seconds, and no reports are dumped.
  ParseResult none = ParseOptions({});
  ASSERT_TRUE(none.options);
  EXPECT_EQ(none.options->ads, engine::AdMode::Ready);
  EXPECT_EQ(none.options->adSeconds, 3);
  EXPECT_FALSE(none.options->dumpReports);
  const std::pair<const char*, engine::AdMode> modes[] = {
      {"ready", engine::AdMode::Ready}, {"never", engine::AdMode::Never}, {"slow", engine::AdMode::Slow}};
  for (auto [text, mode] : modes) {
    // Each mode is parsed along with the other publisher options, which shows that none of them
    // swallows its neighbour.
    ParseResult r = ParseOptions({"--ads", text, "--ad-seconds", "0.5", "--dump-reports"});
    ASSERT_TRUE(r.options) << text;
    EXPECT_EQ(r.options->ads, mode);
    EXPECT_EQ(r.options->adSeconds, 0.5);
    EXPECT_TRUE(r.options->dumpReports);
  }
}

TEST_F(ProgramTest, HeadlessRunTracesEverySecondAndSavesProgress) {
  fs::path trace = dir / "trace.jsonl";
  fs::path log = dir / "log.txt";
  auto [code, out] = RunPursuit("--headless --seconds 3 --data-dir " + (dir / "data").string() + " --trace " +
                                trace.string() + " --log " + log.string());
  ASSERT_EQ(code, 0);
  std::ifstream logIn(log);
  // The empty braces make the end iterator, so this reads the file to its end.
  std::string logText((std::istreambuf_iterator<char>(logIn)), {});
  EXPECT_NE(logText.find("1 Loaded race\n"), std::string::npos) << logText;
  std::ifstream in(trace);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // One line per second of play: a 3 second run gives exactly three. The assertion stops the test
  // here, before a wrong count muddles the checks below.
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The index starts at 0 and the traced time at 1, so the first line is written after a full
    // second.
    EXPECT_EQ(lines[i]["t"], i + 1);
    EXPECT_EQ(lines[i]["scene"], "Level1");
    EXPECT_EQ(lines[i]["level"], 1);
    // The tutorial stops the chase 2 s in, for its first prompt.
    EXPECT_EQ(lines[i]["timeScale"], i + 1 < 3 ? 1.0 : 0.0) << lines[i];
  }

  // A second process reads the store, so this sees only what the first run really saved to disk.
  auto [dumpCode, dump] = RunPursuit("--dump-store --data-dir " + (dir / "data").string());
  ASSERT_EQ(dumpCode, 0);
  std::istringstream rows(dump);
  std::vector<std::string> keys;
  // A row is key, type and value parted by tabs; the key ends at the first one.
  for (std::string row; std::getline(rows, row);) keys.push_back(row.substr(0, row.find('\t')));
  EXPECT_EQ(keys.size(), 18u);
  // Keys are ordered as text, not as numbers, so 12 comes before 2.
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_NE(dump.find("0\tint\t1\n"), std::string::npos);
  EXPECT_NE(dump.find("A11\tstring\t2\\0\\0\\2\\0\\0\\2\\0\\0\\0\n"), std::string::npos);
}

TEST_F(ProgramTest, StartsInTheLevelAskedFor) {
  fs::path trace = dir / "trace.jsonl";
  // A fresh data directory holds no progress, so the level can only come from the option.
  auto [code, out] = RunPursuit("--headless --seconds 1 --level 7 --data-dir " + (dir / "data").string() + " --trace " +
                         trace.string());
  ASSERT_EQ(code, 0);
  std::ifstream in(trace);
  std::string line;
  // One second of play is just enough for the single trace line this needs.
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(nlohmann::json::parse(line)["scene"], "Level7");
  EXPECT_EQ(nlohmann::json::parse(line)["level"], 7);
}

TEST_F(ProgramTest, TheTraceFollowsTheRobberAlongItsRoute) {
  fs::path trace = dir / "trace.jsonl";
  // A player past the tutorial, which would stop the chase for its prompts.
  fs::create_directories(dir / "data");
  engine::KeyValueStore::Open(dir / "data" / "store.db")->SetInt("1", 1);
  auto [code, out] = RunPursuit("--headless --level 2 --seconds 30 --data-dir " + (dir / "data").string() +
                                " --trace " + trace.string());
  ASSERT_EQ(code, 0);
  std::ifstream in(trace);
  std::vector<std::array<double, 3>> path;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    ASSERT_TRUE(j.contains("robber")) << line;
    const auto& pos = j["robber"]["pos"];
    ASSERT_EQ(pos.size(), 3u);
    path.push_back({pos[0], pos[1], pos[2]});
    // Allows heights from -0.15 to 0.45, so a car that sinks through the road or takes off fails
    // on the line where it happens.
    EXPECT_NEAR(path.back()[1], 0.15, 0.3) << "on its wheels on the road: " << line;
  }
  ASSERT_EQ(path.size(), 30u);
  // Adds up straight lines between positions a second apart. Corners are cut, so the sum can only
  // fall short of the way really driven.
  double covered = 0;
  for (size_t i = 1; i < path.size(); ++i)
    covered += std::hypot(path[i][0] - path[i - 1][0], path[i][1] - path[i - 1][1], path[i][2] - path[i - 1][2]);
  // Thirty positions make 29 steps, so this asks for a little over 5 units a second on average.
  EXPECT_GE(covered, 150);
}

TEST_F(ProgramTest, ACorruptStoreIsMovedAsideAndTheGameStartsAfresh) {
  fs::path data = dir / "data";
  fs::create_directories(data);
  // One repeated byte has no SQLite header, so the file cannot be opened as a database.
  const std::string garbage(3000, '\x5a');
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the program starts.
  std::ofstream(data / "store.db", std::ios::binary) << garbage;
  ASSERT_EQ(RunPursuit("--headless --seconds 1 --data-dir " + data.string()).first, 0);

  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().starts_with("store.db.corrupt-")) aside.push_back(e.path());
  // Exactly one: the bad file must not be lost, nor moved aside more than once.
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream moved(aside[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), garbage) << "the old bytes are kept";
  auto [code, dump] = RunPursuit("--dump-store --data-dir " + data.string());
  EXPECT_EQ(code, 0);
  // A row with a plain default value shows that a new, readable store took the old one's place.
  EXPECT_NE(dump.find("1\tint\t0\n"), std::string::npos);
}

TEST_F(ProgramTest, AHeadlessRunReportsTheLevelStartThenTwoAdOffers) {
  fs::path data = dir / "data";
  // Four seconds are long enough for both ad offers to be reported after the level start.
  ASSERT_EQ(RunPursuit("--headless --seconds 4 --data-dir " + data.string()).first, 0);
  auto [code, dump] = RunPursuit("--dump-reports --data-dir " + data.string());
  ASSERT_EQ(code, 0);
  std::istringstream rows(dump);
  std::vector<std::string> reports;
  for (std::string row; std::getline(rows, row);) {
    size_t tab = row.find('\t');
    // Must hold before the row is cut: with npos, tab + 1 would wrap to 0 and the whole row would
    // count as the report.
    ASSERT_NE(tab, std::string::npos) << row;
    EXPECT_EQ(row[tab - 1], 'Z') << "UTC time first: " << row;
    // Cuts only at the first tab, so the tab between a report's name and its arguments stays in.
    // The time is dropped because it differs from run to run.
    reports.push_back(row.substr(tab + 1));
  }
  EXPECT_EQ(reports, (std::vector<std::string>{"level_start\t[\"1\",true,\"\",\"race\"]", "ad_offer\t[\"panzer\"]",
                                               "ad_offer\t[\"full_energy\"]"}));
}

TEST_F(ProgramTest, DumpingTheReportsOfAMissingStorePrintsNothing) {
  // The directory is never made, so this also shows that a dump treats a missing store as an empty
  // one and not as an error.
  auto [code, dump] = RunPursuit("--dump-reports --data-dir " + (dir / "none").string());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dump, "");
  EXPECT_FALSE(fs::exists(dir / "none")) << "nothing is created";
}

// Runs statements on a store from outside the game. A failed ASSERT returns from this helper only;
// the calling test is marked as failed but goes on.
void Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The error text belongs to the connection, so it has to be read before the close.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(ProgramTest, OutputsOntoTheSavedProgressAreRefused) {
  const fs::path data = dir / "data";
  // The store has to exist first, or there would be no progress for the outputs to overwrite.
  ASSERT_EQ(RunPursuit("--headless --seconds 1 --data-dir " + data.string()).first, 0);
  fs::create_directory(dir / "elsewhere");
  // The link has another name in another directory, so comparing path texts would not notice that
  // it leads to the store.
  fs::create_symlink(data / "store.db", dir / "elsewhere" / "link");
  // Taken once for all fifteen runs: each refusal must leave the directory as the first run left
  // it.
  const auto before = Hashes(data);
  for (const char* option : {"--log", "--trace", "--screenshot"})
    for (const fs::path& out : {data / "store.db", data / "store.db-wal", data / "store.db-shm",
                                data / ".." / "data" / "store.db", dir / "elsewhere" / "link"}) {
      SCOPED_TRACE(std::string(option) + " " + out.string());
      // The exit code is the one for a bad option, so the refusal counts as a usage error and not
      // as a failed write.
      EXPECT_EQ(RunPursuit("--headless --seconds 1 --data-dir " + data.string() + " " + option + " " + out.string()).first, 2);
      EXPECT_EQ(Hashes(data), before);
    }
  // Another file in the same directory is fine: the refusal is about the store's own files, not
  // about where they live.
  EXPECT_EQ(RunPursuit("--headless --seconds 1 --data-dir " + data.string() + " --log " + (data / "log.txt").string()).first, 0);
}

// The run's outputs on a full disk: each run ends with code 1, whatever else it did.
TEST_F(ProgramTest, AnOutputThatCannotBeWrittenExitsWithOne) {
  // Under the sanitizers: the screenshots draw through Mesa, whose allocations at exit are not
  // the game's (as in the window's tests).
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string before = asan ? asan : "";
  setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
  // Puts the variable back on every way out of the test. It refers to before, which is declared
  // earlier and so outlives it. A variable that was not set is removed again, not left empty.
  struct Restore {
    const std::string& value;
    bool had;
    ~Restore() { had ? setenv("ASAN_OPTIONS", value.c_str(), 1) : unsetenv("ASAN_OPTIONS"); }
  } restore{before, asan != nullptr};
  const std::string data = " --data-dir " + (dir / "data").string();
  // On Linux every write to /dev/full fails as if the disk were full, while opening it succeeds;
  // so the failure shows up only at a write or flush.
  for (const char* run : {"--headless --seconds 2 --trace /dev/full", "--headless --seconds 2 --log /dev/full",
                          "--screenshot /dev/full --seconds 0.1"}) {
    SCOPED_TRACE(run);
    EXPECT_EQ(RunPursuit(run + data).first, 1);
  }
  // The same screenshot run with a writable path succeeds, so the code 1 above comes from the
  // output and not from drawing.
  EXPECT_EQ(RunPursuit("--screenshot " + (dir / "frame.png").string() + " --seconds 0.1" + data).first, 0);
  // The first byte of a PNG file is not a letter; the three after it spell the name.
  EXPECT_EQ(ReadFile(dir / "frame.png").substr(1, 3), "PNG");
}

// Good stores in both journal modes, a store whose last commits are in its log, a file that is
// no database, and a database that is no store.
TEST_F(ProgramTest, DumpsChangeNoByteOfTheStore) {
  const fs::path wal = dir / "wal", rollback = dir / "rollback", killed = dir / "killed", broken = dir / "broken",
                 foreign = dir / "foreign";
  ASSERT_EQ(RunPursuit("--headless --seconds 2 --data-dir " + wal.string()).first, 0);
  ASSERT_EQ(RunPursuit("--headless --seconds 2 --data-dir " + rollback.string()).first, 0);
  // Leaving write-ahead logging folds the log into the main file, so this store has no -wal file
  // beside it.
  Sql(rollback / "store.db", "PRAGMA journal_mode=DELETE");
  // Needs a process of its own: SQLite folds the log into the database when the last connection
  // closes, and only a process that ends without closing leaves the log behind.
  if (pid_t pid = fork(); pid == 0) {
    auto store = engine::KeyValueStore::Open(killed / "store.db");
    _exit(store && store->SetInt("0", 4) ? 0 : 1);  // no checkpoint, no close
  } else {
    int status = 0;
    waitpid(pid, &status, 0);
    // Zero means a normal exit with code 0; a child killed by a signal gives another status and
    // stops the test as well.
    ASSERT_EQ(status, 0);
  }
  // Makes sure the case is real: with an empty log, the dump would have no unmerged commit to
  // read.
  ASSERT_GT(fs::file_size(killed / "store.db-wal"), 0u);
  fs::create_directories(broken);
  std::ofstream(broken / "store.db", std::ios::binary) << std::string(5000, 'z');
  fs::create_directories(foreign);
  // A sound database without the game's tables, so opening works and the dump has to notice that
  // it is no store.
  Sql(foreign / "store.db", "CREATE TABLE other(x); INSERT INTO other VALUES(1)");

  const std::pair<const fs::path*, int> cases[] = {{&wal, 0}, {&rollback, 0}, {&killed, 0}, {&broken, 1}, {&foreign, 1}};
  for (auto [data, expected] : cases) {
    SCOPED_TRACE(data->string());
    const auto before = Hashes(*data);
    // An ordinary open and close could fold the killed store's log into its main file, and the
    // hashes below would then differ.
    auto [storeCode, store] = RunPursuit("--dump-store --data-dir " + data->string());
    auto [reportsCode, reports] = RunPursuit("--dump-reports --data-dir " + data->string());
    EXPECT_EQ(storeCode, expected);
    EXPECT_EQ(reportsCode, expected);
    EXPECT_EQ(Hashes(*data), before);
    // Output and exit code must agree: a failed dump prints nothing on the captured output, a good
    // one prints at least a row.
    EXPECT_EQ(store.empty(), expected != 0);
    // The killed store is readable but was given only one value and never ran the game, so its
    // reports are empty although the exit code is 0.
    EXPECT_EQ(reports.empty(), data != &wal && data != &rollback);
  }
}

TEST_F(ProgramTest, DumpingTheStoreMarksValuesTheGameCannotRead) {
  const fs::path data = dir / "data";
  ASSERT_EQ(RunPursuit("--headless --seconds 1 --data-dir " + data.string()).first, 0);
  // One value has the wrong type and the other overflows: -1e400 is beyond a double's range, so
  // SQLite stores minus infinity.
  Sql(data / "store.db", "UPDATE entries SET value = 'abc' WHERE key = '0'; UPDATE entries SET value = -1e400 WHERE key = '1'");
  auto [code, dump] = RunPursuit("--dump-store --data-dir " + data.string());
  EXPECT_EQ(code, 0);
  EXPECT_NE(dump.find("0\tint\ttext 'abc'\tunreadable: the game uses its default\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("1\tint\treal -inf\tunreadable: the game uses its default\n"), std::string::npos) << dump;
  // A row that was not touched still prints in the normal form, so the mark goes on the bad values
  // alone.
  EXPECT_NE(dump.find("12\tint\t1\n"), std::string::npos) << dump;
}

TEST_F(ProgramTest, AnUnreadableDataDirectoryGivesAMessageAndExitCodeOne) {
  const fs::path data = dir / "data";
  ASSERT_EQ(RunPursuit("--headless --seconds 1 --data-dir " + data.string()).first, 0);
  // Taken away only after the first run, which needs the directory to save its store.
  fs::permissions(data, fs::perms::none);
  // From here until the permissions return, checks are EXPECT and not ASSERT: an early return
  // would leave a directory that cannot be listed or cleared.
  EXPECT_EQ(RunPursuit("--dump-store --data-dir " + data.string(), true).first, 1);
  EXPECT_EQ(RunPursuit("--dump-reports --data-dir " + data.string(), true).first, 1);
  fs::permissions(data, fs::perms::owner_all);
}

TEST_F(ProgramTest, AReadOnlyDataDirectoryPlaysFromTheSavedProgress) {
  const fs::path data = dir / "data", out = dir / "out";
  // Saves level 5. The later run names no level, so a 5 in its trace can only come from the store.
  ASSERT_EQ(RunPursuit("--headless --seconds 1 --level 5 --data-dir " + data.string()).first, 0);
  const auto before = Hashes(data);
  // Trace and log go to a directory of their own, because the data directory is about to refuse
  // new files.
  fs::create_directory(out);
  fs::permissions(out, fs::perms::all);
  // Everyone may read and enter but not write, so the store can be opened while no file can be
  // created beside it.
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  auto [code, _] = RunPursuit("--headless --seconds 1 --data-dir " + data.string() + " --trace " +
                                  (out / "trace.jsonl").string() + " --log " + (out / "log.txt").string(),
                              true);
  // Restored before the checks, since a failed ASSERT below would return and leave the directory
  // read-only.
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(code, 0);
  std::ifstream in(out / "trace.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(nlohmann::json::parse(line)["level"], 5);
  const std::string log = ReadFile(out / "log.txt");
  const size_t said = log.find("will not be saved");
  ASSERT_NE(said, std::string::npos) << log;
  // Searches on from just after the first match, so a second warning anywhere later in the log
  // fails.
  EXPECT_EQ(log.find("will not be saved", said + 1), std::string::npos) << "said once: " << log;
  // Playing on without saving must not alter the old progress either.
  EXPECT_EQ(Hashes(data), before);
}

// The parser's exit code 2 must also arrive as the exit status of the real program.
TEST_F(ProgramTest, BadOptionExitsWithTwo) { EXPECT_EQ(RunPursuit("--no-such-option").first, 2); }

}  // namespace
}  // namespace pursuit::app
