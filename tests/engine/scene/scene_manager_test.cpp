/*
 * Checks when scene loads and unloads take effect, using a SceneManager on an engine that is
 * stepped by hand. The registered builders put a Marker into each scene, and the markers and the
 * sceneLoaded handler write to one shared list, so a test can read waking, the loaded event and
 * destruction in their order. A load or an async unload needs a following engine.Frame to finish,
 * while UnloadScene drops the scene at once and leaves its objects to the end of the next frame.
 * The last test covers templates, whose copies wake without a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/templates.h"

namespace engine {
namespace {

// Records when it wakes, so tests can tell the order of waking and the loaded event.
class Marker : public Component {
 public:
  explicit Marker(std::vector<std::string>* out) : out_(out) {}
  void Awake() override { out_->push_back("awake " + object().scene().name()); }
  void OnDestroy() override { out_->push_back("destroy " + object().name); }

 private:
  std::vector<std::string>* out_;
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives build indices 0, 1 and 2 the names Main, Level1 and Level2, so tests can ask for a
    // scene either way.
    for (int i = 0; i < 3; ++i) {
      std::string name = i == 0 ? "Main" : "Level" + std::to_string(i);
      scenes.Register(i, name, [this](Scene& s) { s.CreateObject("thing").AddComponent<Marker>(&events); });
    }
    loaded = scenes.sceneLoaded.Add([this](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.name()); });
  }

  Engine engine;
  SceneManager scenes{engine};
  std::vector<std::string> events;
  Subscription loaded;
};

TEST_F(SceneManagerTest, ALoadCompletesAtTheStartOfTheNextFrame) {
  ASSERT_TRUE(scenes.LoadScene(0));
  EXPECT_EQ(scenes.GetSceneByBuildIndex(0), nullptr);
  engine.Frame(0.025f);
  ASSERT_NE(scenes.GetSceneByBuildIndex(0), nullptr);
  // The object wakes before the event goes out, so a sceneLoaded handler finds its components
  // awake.
  EXPECT_EQ(events, (std::vector<std::string>{"awake Main", "loaded Main"}));
  EXPECT_EQ(scenes.GetActiveScene()->name(), "Main");
}

TEST_F(SceneManagerTest, AdditiveLoadsByIndexAndNameKeepTheActiveScene) {
  scenes.LoadScene(0);
  engine.Frame(0.025f);
  scenes.LoadScene(1, LoadSceneMode::Additive);
  scenes.LoadScene("Level2", LoadSceneMode::Additive);
  // Both additive requests finish in this one frame.
  engine.Frame(0.025f);
  EXPECT_EQ(scenes.sceneCount(), 3);
  EXPECT_EQ(scenes.GetActiveScene()->name(), "Main");
  EXPECT_EQ(scenes.GetSceneByName("Level2")->buildIndex(), 2);
  scenes.SetActiveScene(*scenes.GetSceneByName("Level1"));
  // New objects go into the active scene, so this shows that the engine follows the manager's
  // choice.
  EXPECT_EQ(engine.CreateObject("new").scene().name(), "Level1");
}

TEST_F(SceneManagerTest, UnloadIsImmediateAndItsObjectsGoAtTheEndOfTheFrame) {
  scenes.LoadScene(0);
  engine.Frame(0.025f);
  scenes.LoadScene(1, LoadSceneMode::Additive);
  engine.Frame(0.025f);
  // Drops the awake and loaded records, leaving the list for what the unload causes.
  events.clear();
  EXPECT_TRUE(scenes.UnloadScene(1));
  EXPECT_FALSE(scenes.IsLoaded(1));
  EXPECT_TRUE(events.empty());
  engine.Frame(0.025f);
  EXPECT_EQ(events, (std::vector<std::string>{"destroy thing"}));
  EXPECT_EQ(engine.scenes().size(), 1u);
  EXPECT_FALSE(scenes.UnloadScene(1));
}

TEST_F(SceneManagerTest, AsyncUnloadCompletesNextFrame) {
  scenes.LoadScene(0);
  scenes.LoadScene(1, LoadSceneMode::Additive);
  // Level1 is loaded beside Main after this single frame, ready for its unload.
  engine.Frame(0.025f);
  EXPECT_TRUE(scenes.UnloadSceneAsync("Level1"));
  EXPECT_TRUE(scenes.IsLoaded(1));
  engine.Frame(0.025f);
  EXPECT_FALSE(scenes.IsLoaded(1));
}

TEST_F(SceneManagerTest, UnknownScenesAndFailingBuildersGiveAMessage) {
  log::MemorySink logs;
  log::SetStderr(false);
  EXPECT_FALSE(scenes.LoadScene(7));
  EXPECT_FALSE(scenes.LoadScene("Nowhere"));
  scenes.Register(5, "Broken", [this](Scene& s) {
    s.CreateObject("half").AddComponent<Marker>(&events);
    // Thrown after an object and its Marker exist, so a half-built scene has to be taken away
    // again.
    throw std::runtime_error("level05.json: robber.health must be positive");
  });
  std::string failed;
  Subscription sub = scenes.sceneLoadFailed.Add([&](const std::string& name, const std::string&) { failed = name; });
  scenes.LoadScene(5, LoadSceneMode::Additive);
  engine.Frame(0.025f);
  engine.Frame(0.025f);
  log::SetStderr(true);
  EXPECT_EQ(failed, "Broken");
  EXPECT_FALSE(scenes.IsLoaded(5));
  EXPECT_TRUE(logs.Contains("robber.health"));
  EXPECT_EQ(engine.objectCount(), 0u);
  // "destroy half" is absent as well: a component that never woke gets no OnDestroy, although its
  // object is gone.
  EXPECT_EQ(events, std::vector<std::string>{}) << "nothing half-built wakes";
}

TEST_F(SceneManagerTest, InstantiateWakesTheCopyAfterItIsPlaced) {
  struct Probe : Component {
    glm::vec3 seen{0};
    // Keeps the position at the moment of waking. Had the copy woken inside the builder, before
    // Instantiate placed it, seen would be the origin and not (1, 2, 3).
    void Awake() override { seen = transform().position(); }
  };
  Template t("probe", [](Scene& s, Transform* parent) -> SceneObject& {
    SceneObject& o = s.CreateObject("probe", parent);
    o.AddComponent<Probe>();
    return o;
  });
  SceneObject& copy = Instantiate(t, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.GetComponent<Probe>()->seen, glm::vec3(1, 2, 3));
  EXPECT_TRUE(copy.GetComponent<Probe>()->awake());

  Templates::Add("probe", [](Scene& s, Transform* parent) -> SceneObject& { return s.CreateObject("p", parent); });
  ASSERT_NE(Templates::Find("probe"), nullptr);
  EXPECT_EQ(Templates::Find("none"), nullptr);
  // The registry is static, so an entry left here would still be there for later tests in the same
  // process.
  Templates::Clear();
}

}  // namespace
}  // namespace engine
