#include "core_fixture.h"

namespace engine::test {
namespace {

struct Lamp : Component {
  explicit Lamp(std::string n) : name(std::move(n)) { ListIn<Lamp>(); }
  std::string name;
};
struct Other : Component {
  Other() { ListIn<Other>(); }
};

// Lamps are listed while enabled, in the order they were enabled.
TEST_F(CoreTest, AComponentTypesListFollowsEnablingAndDestruction) {
  auto names = [&] {
    std::vector<std::string> out;
    for (Lamp* l : engine.Enabled<Lamp>()) out.push_back(l->name);
    return out;
  };
  SceneObject& holder = engine.CreateObject("holder");
  Lamp& a = engine.CreateObject("a").AddComponent<Lamp>("a");
  engine.CreateObject("b", &holder.transform()).AddComponent<Lamp>("b");
  engine.CreateObject("o").AddComponent<Other>();
  Lamp* hidden = nullptr;
  {
    Engine::BuildScope scope(engine);
    hidden = &engine.CreateObject("hidden").AddComponent<Lamp>("hidden");
    hidden->object().SetActive(false);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));

  a.SetEnabled(false);
  hidden->object().SetActive(true);
  a.SetEnabled(true);
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "hidden", "a"}));
  holder.SetActive(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"hidden", "a"}));
  holder.SetActive(true);

  // Destroyed: out of the walk at once, out of the list at the end of the frame.
  engine.Destroy(hidden->object());
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
  Step();
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
  int others = 0;
  for (Other* o : engine.Enabled<Other>()) others += o != nullptr;
  EXPECT_EQ(others, 1);

  // Joining while the list is walked: the walk does not see the newcomer.
  std::vector<std::string> seen;
  for (Lamp* l : engine.Enabled<Lamp>()) {
    seen.push_back(l->name);
    if (seen.size() == 1) engine.CreateObject("late").AddComponent<Lamp>("late");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "late"}));
}

}  // namespace
}  // namespace engine::test
