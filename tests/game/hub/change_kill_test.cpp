// A change of the game killed after any of its writes: the saved record is as before the
// change or as after it, never between.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/win_ui.h"
#include "game/hub/item_button.h"
#include "game/hub/set_weapon.h"
#include "game/hub/start_game.h"
#include "tests/game/hub/hub_fixture.h"

namespace pursuit {
namespace {

namespace fs = std::filesystem;
using Record = std::map<std::string, std::string>;

// Tells by its first word whether a statement changes the store. COMMIT is included so that a kill
// right after it is tried too; the match is case-sensitive and expects no leading space.
bool IsWrite(std::string_view sql) {
  for (std::string_view verb : {"INSERT", "DELETE", "UPDATE", "COMMIT"})
    if (sql.substr(0, verb.size()) == verb) return true;
  return false;
}

// Each change is first played whole to learn its writes and its before and after records. It is
// then replayed in a forked child once per write, and the child kills itself after that write. The
// parent opens the store left behind and compares it.
class ChangeKillTest : public testing::HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "pursuit-change-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so the string must be writable and is
    // read back only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error code keeps a failed removal from throwing, so the base teardown below still runs.
    fs::remove_all(dir_, ec);
    HubTest::TearDown();
  }

  // A change: how the game gets to just before it, and the change itself.
  struct Change {
    const char* name;
    std::function<void()> reach;
    std::function<void()> make;
  };

  // The game on a store in dir, brought to just before the change.
  void Reach(const Change& c, const fs::path& dir) {
    // The old game is closed before the next one starts, so its quit writes go to its own store.
    // The change's functions reach the game through the host member, so they act on the new one.
    host.reset();
    GameOptions options = Options();
    options.dataDir = dir;
    host = std::make_unique<GameHost>(options);
    c.reach();
  }
  static Record Stored(engine::KeyValueStore& store) {
    Record r;
    for (const auto& e : store.All()) r[e.key] = e.value;
    return r;
  }
  // The change, killed right after its nth write statement (the commit among them).
  int KilledAfter(const Change& c, const fs::path& dir, int nth) {
    // The child gets its own copy of the process, so the game it plays and loses leaves the
    // parent's untouched; only the files in dir are shared.
    const pid_t pid = fork();
    if (pid == 0) {
      Reach(c, dir);
      int writes = 0;
      // Hooked in after Reach, so the count starts at the change's own first write, as in the
      // whole run. SIGKILL cannot be caught, so no destructor gets to tidy up the store.
      host->store().SetStatementHook([&](std::string_view sql) {
        if (IsWrite(sql) && ++writes == nth) raise(SIGKILL);
      });
      c.make();
      // Reached only if the change made fewer than nth writes; the parent then sees 0 rather than
      // the kill and fails. _exit skips destructors and exit handlers, so the copied test program
      // does not carry on in the child.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is reported as 128 plus its number, as shells do, so SIGKILL gives 137 and
    // cannot be mistaken for a normal exit with 0.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }

  ItemButton& Button(Item item) {
    for (ItemButton* b : host->engine().FindObjectsOfType<ItemButton>(true))
      if (b->item == item) return *b;
    throw std::runtime_error("no item button");
  }

  fs::path dir_;
};

TEST_F(ChangeKillTest, AKillAfterAnyWriteOfAChangeLeavesTheRecordBeforeOrAfterIt) {
  const Change changes[] = {
      {"purchase", [this] { InHub(2, [](Data& d) { d.Money.SetValue(1000); }); },
       [this] { Booster(Boosters::DamageBoost).Upgrade(); }},
      {"stage-up",
       [this] {
         InHub(2, [](Data& d) {
           d.Money.SetValue(1000);
           d.Upgrades.SetValue(2);
         });
       },
       [this] { Booster(Boosters::ArmourBoost).Upgrade(); }},
      {"win", [this] { InLevel(3); }, [this] { main().WinUI->Show(); }},
      {"tripled win",
       [this] {
         InLevel(3);
         main().WinUI->Show();
         Frames(2);
       },
       [this] {
         main().WinUI->RewardClick();
         Frames(2);  // the advertisement pays in the next frame
       }},
      {"item",
       [this] {
         InHub(2, [](Data& d) { d.Items.Set(static_cast<int>(Item::Cop_2), 1); });
         for (StartGame* s : host->engine().FindObjectsOfType<StartGame>()) s->StartGameButton();
         // The item buttons are used only once the weapon screen is active, which takes some
         // frames after the start button.
         ASSERT_TRUE(FramesUntil([&] { return hub().SetWeapon->IsActive; }, 200));
         Frames(2);
       },
       [this] { Button(Item::Cop_2).Open(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const fs::path dir = dir_ / c.name;
    Reach(c, dir / "whole");
    const Record before = Stored(host->store());
    std::vector<std::string> writes;
    host->store().SetStatementHook([&](std::string_view sql) {
      if (IsWrite(sql)) writes.emplace_back(sql);
    });
    c.make();
    host->store().SetStatementHook({});  // the quit writes more
    const Record after = Stored(host->store());
    host.reset();
    ASSERT_NE(before, after);
    const auto commit = std::find(writes.begin(), writes.end(), "COMMIT");
    ASSERT_TRUE(commit != writes.end()) << "the change is one batch";
    // With one write alone there would be no state in between, and the test would prove nothing.
    ASSERT_GE(commit - writes.begin(), 2) << "of two writes at least";

    for (int nth = 1; nth <= static_cast<int>(writes.size()); ++nth) {
      SCOPED_TRACE("killed after write " + std::to_string(nth) + ": " + writes[static_cast<size_t>(nth - 1)]);
      const fs::path killed = dir / std::to_string(nth);
      ASSERT_EQ(KilledAfter(c, killed, nth), 128 + SIGKILL);
      auto store = engine::KeyValueStore::Open(killed / "store.db");
      ASSERT_NE(store, nullptr);
      const Record now = Stored(*store);
      // The commit's index equals the number of writes before it. With INSERT, INSERT, COMMIT the
      // index is 2: kills after writes 1 and 2 must show the old record, the kill after write 3
      // the new one. Writes after the commit may not alter the record further.
      if (nth <= commit - writes.begin()) EXPECT_TRUE(now == before) << "not as before the change";
      else EXPECT_TRUE(now == after) << "not as after the change";
    }
  }
}

}  // namespace
}  // namespace pursuit
