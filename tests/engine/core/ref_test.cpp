// A Ref that names an interface its component implements: alive with the component, null
// once it is destroyed, and made from the component, from a Ref to it, or copied.
#include "engine/core/ref.h"

#include "tests/engine/core/core_fixture.h"

namespace engine::test {
namespace {

class Counter {
 public:
  virtual int Count() const = 0;

 protected:
  ~Counter() = default;
};

class Namer {
 public:
  virtual std::string Name() const = 0;

 protected:
  ~Namer() = default;
};

// The interfaces come after Component, so neither sits at the component's own address.
class Both : public Component, public Counter, public Namer {
 public:
  int Count() const override { return 7; }
  std::string Name() const override { return "both"; }
};

TEST_F(CoreTest, AnInterfaceRefLivesAndDiesWithItsComponent) {
  SceneObject& o = engine.CreateObject("O");
  Both& both = o.AddComponent<Both>();
  Ref<Counter> counter(both);
  Ref<Namer> namer(&both);
  Ref<Both> component(both);
  Ref<Counter> converted(component);
  Ref<Counter> copied = counter;
  Ref<Counter> none(static_cast<Both*>(nullptr));
  EXPECT_TRUE(none == nullptr);
  ASSERT_TRUE(counter != nullptr && namer != nullptr && converted != nullptr && copied != nullptr);
  EXPECT_EQ(counter->Count(), 7);
  EXPECT_EQ(namer->Name(), "both");
  EXPECT_EQ(converted.Get(), static_cast<Counter*>(&both)) << "the interface's own address, not the component's";
  EXPECT_TRUE(converted == copied);

  engine.Destroy(o);
  EXPECT_TRUE(counter != nullptr) << "until the end of the frame";
  Step();
  EXPECT_TRUE(counter == nullptr);
  EXPECT_TRUE(namer == nullptr);
  EXPECT_TRUE(converted == nullptr);
  EXPECT_TRUE(copied == nullptr);
  EXPECT_FALSE(static_cast<bool>(counter));
}

TEST_F(CoreTest, AnInterfaceRefFollowsTheComponentNotItsObject) {
  SceneObject& o = engine.CreateObject("O");
  Both& both = o.AddComponent<Both>();
  Ref<Counter> counter(both);
  engine.Destroy(both);
  Step();
  EXPECT_TRUE(counter == nullptr);
  EXPECT_FALSE(o.destroyed());
}

TEST(RefDeathTest, ADeadInterfaceRefStopsWithTheInterfacesName) {
  Ref<Counter> counter;
  EXPECT_DEATH(counter->Count(), "Counter");
}

}  // namespace
}  // namespace engine::test
