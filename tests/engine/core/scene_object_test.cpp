/*
 * Checks the scene tree: world and local poses, parenting, sibling order, layers and tags, active
 * flags, and the lookup of components by type. The tests build small hierarchies on the fixture's
 * engine, change one thing and compare the outcome at once, without stepping a frame, so the
 * effects seen here must be immediate. Markers carry a number, which lets the lookup tests compare
 * both which components were found and in what order. Probes write their callbacks to a shared
 * call list, which shows when a change of the active state reaches them.
 */
#include "core_fixture.h"

#include <utility>

#include "engine/core/log.h"

namespace engine::test {
namespace {

// Compares with a tolerance, since poses pass through float rotations and scales.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

void ExpectSameRotation(glm::quat a, glm::quat b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);  // q and -q are one rotation
}

class Marker : public Component {
 public:
  explicit Marker(int n) : id(n) {}
  int id;
};

// Takes a range of Marker pointers and keeps its order, so comparing the result also checks the
// order of the search.
template <class C>
std::vector<int> Ids(const C& markers) {
  std::vector<int> out;
  for (const Marker* m : markers) out.push_back(m->id);
  return out;
}

TEST_F(CoreTest, WorldPoseComesFromTheParentChain) {
  Transform& parent = engine.CreateObject("parent").transform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(Euler(0, 90, 0));
  parent.SetLocalScale(glm::vec3(2));
  Transform& child = engine.CreateObject("child", &parent).transform();
  child.SetLocalPosition({1, 0, 0});

  // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about y to (0, 0, -2), then
  // moved by the parent's (10, 0, 0).
  ExpectNear(child.position(), {10, 0, -2});
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(child.lossyScale(), glm::vec3(2));
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({3, -1, 2})), {3, -1, 2});

  child.SetPosition({10, 4, 0});
  // Setting a world position solves for the local one: (10, 4, 0) less the parent's position is
  // (0, 4, 0), which the turn about y leaves alone and the scale of 2 halves.
  ExpectNear(child.localPosition(), {0, 2, 0});
  parent.SetLocalPosition({0, 0, 0});  // moving the parent moves the child's world pose
  ExpectNear(child.position(), {0, 4, 0});

  child.SetRotation(Euler(0, 0, 0));
  // The local rotation has to cancel the parent's 90 degrees to give no rotation in the world.
  ExpectSameRotation(child.localRotation(), Euler(0, -90, 0));
}

TEST_F(CoreTest, SetParentKeepsWorldOrLocalPose) {
  for (bool worldPositionStays : {true, false}) {
    SCOPED_TRACE(worldPositionStays ? "world pose stays" : "local pose stays");
    Transform& parent = engine.CreateObject("parent").transform();
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalRotation(Euler(0, 90, 0));
    parent.SetLocalScale(glm::vec3(2));
    Transform& t = engine.CreateObject("t").transform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(Euler(0, 45, 0));
    // t has no parent yet, so its world and local poses are the same, and one saved pair serves
    // both cases.
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();

    t.SetParent(&parent, worldPositionStays);
    ASSERT_EQ(t.parent(), &parent);
    if (worldPositionStays) {
      ExpectNear(t.position(), pos);
      ExpectSameRotation(t.rotation(), rot);
      // To keep a world scale of 1 under a parent scaled by 2, the local scale has to become 0.5.
      ExpectNear(t.lossyScale(), glm::vec3(1));
    } else {
      ExpectNear(t.localPosition(), pos);
      ExpectSameRotation(t.localRotation(), rot);
      // Here the kept local (1, 2, 3) lands at (11, 4, -2) in the world: doubled, turned, then
      // moved by 5 along x.
      ExpectNear(t.position(), parent.TransformPoint(pos));
      ExpectNear(t.lossyScale(), glm::vec3(2));
    }
  }
}

TEST_F(CoreTest, ChildrenKeepBuildOrderAndReparentingAppends) {
  SceneObject& root = engine.CreateObject("root");
  Transform& a = engine.CreateObject("a", &root.transform()).transform();
  Transform& b = engine.CreateObject("b", &root.transform()).transform();
  engine.CreateObject("c", &root.transform());
  Transform& r = root.transform();
  auto names = [](const Transform& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i).object().name);
    return out;
  };
  EXPECT_EQ(names(r), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(b.GetSiblingIndex(), 1);
  EXPECT_EQ(r.Find("c"), &r.GetChild(2));
  EXPECT_EQ(r.Find("x"), nullptr);

  b.SetParent(&a);
  EXPECT_EQ(names(r), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(names(a), (std::vector<std::string>{"b"}));
  EXPECT_EQ(&b.root(), &r);
  // IsChildOf looks further than the direct parent: b now hangs below a, and a below root.
  EXPECT_TRUE(b.IsChildOf(r));

  b.SetParent(nullptr);
  EXPECT_EQ(b.parent(), nullptr);
  EXPECT_EQ(b.GetSiblingIndex(), 1);  // after root, among the scene's roots
  EXPECT_EQ(engine.activeScene()->roots().size(), 2u);

  log::MemorySink sink;
  log::SetStderr(false);
  // Accepting this would close a loop between root and a, and a walk up the parents would never
  // reach a top. The call logs the refusal and leaves the parent as it was.
  r.SetParent(&a);  // into its own subtree: refused
  log::SetStderr(true);
  EXPECT_EQ(r.parent(), nullptr);
  EXPECT_TRUE(sink.Contains("cannot make root a child of its own descendant a"));
}

TEST_F(CoreTest, LayersAndTags) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), Layers::IgnoreRaycast);
  EXPECT_EQ(Layers::NameToLayer("UI"), Layers::UI);
  Layers::SetName(8, "Car");
  Layers::SetName(31, "Last");
  EXPECT_EQ(Layers::NameToLayer("Car"), 8);
  EXPECT_EQ(Layers::NameToLayer("Last"), 31);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(Layers::NameToLayer(""), -1);  // unnamed layers are not found by ""
  EXPECT_EQ(Layers::Name(3), "");
  EXPECT_EQ(Layers::Name(32), "");
  // A name that is not found adds no bit. NameToLayer gives -1 for it, and shifting by that would
  // be undefined. The three known names give bits 8, 5 and 31; the last one needs the unsigned 1u.
  EXPECT_EQ(Layers::Mask({"Car", "UI", "Last", "Nope"}), (1u << 8) | (1u << 5) | (1u << 31));

  SceneObject& o = engine.CreateObject("o");
  SceneObject& child = engine.CreateObject("child", &o.transform());
  EXPECT_EQ(o.layer(), Layers::Default);
  // Layers run from 0 to 31; a number just outside either end is ignored and the old layer stays.
  for (int invalid : {-1, 32}) o.SetLayer(invalid);
  EXPECT_EQ(o.layer(), Layers::Default);
  o.SetLayerRecursively(31);
  EXPECT_EQ(child.layer(), 31);

  EXPECT_TRUE(o.CompareTag("Untagged"));
  o.tag = "Player";
  EXPECT_TRUE(o.CompareTag("Player"));
  // A tag belongs to one object and is not passed down to its children.
  EXPECT_FALSE(child.CompareTag("Player"));

  // Reset restores a renamed built-in layer and forgets added names. The names are shared by the
  // whole process, so it also keeps them from later tests.
  Layers::SetName(5, "Renamed");
  Layers::Reset();
  EXPECT_EQ(Layers::Name(5), "UI");
  EXPECT_EQ(Layers::NameToLayer("Car"), -1);
}

TEST_F(CoreTest, ActiveInHierarchyFollowsAncestorsAndParents) {
  Probe& g = Make("G");
  Probe& p = Make("P", &g.object());
  Probe& c = Make("C", &p.object());
  SceneObject& hidden = engine.CreateObject("hidden");
  hidden.SetActive(false);
  // Pairs the object's own flag with the effective one, which also needs the ancestors to be
  // active.
  auto flags = [](const Probe& x) {
    return std::pair(x.object().activeSelf(), x.object().activeInHierarchy());
  };
  // Drops what building the probes may have logged, so that only the calls caused by the flag
  // changes are compared.
  calls.clear();

  p.object().SetActive(false);
  EXPECT_EQ(flags(g), std::pair(true, true));
  EXPECT_EQ(flags(p), std::pair(false, false));
  EXPECT_EQ(flags(c), std::pair(true, false));
  c.object().SetActive(false);  // already inactive in the hierarchy: no call
  p.object().SetActive(true);   // C stays inactive by its own flag
  EXPECT_EQ(flags(c), std::pair(false, false));
  c.object().SetActive(true);
  EXPECT_EQ(calls, (CallLog{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));

  calls.clear();
  // Moving under an inactive parent disables C although its own flag stays true; moving it out
  // enables it again, with one call each way.
  c.transform().SetParent(&hidden.transform());
  EXPECT_EQ(flags(c), std::pair(true, false));
  c.transform().SetParent(nullptr);
  EXPECT_EQ(flags(c), std::pair(true, true));
  EXPECT_EQ(calls, (CallLog{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(CoreTest, GetComponentsInChildrenDepthFirst) {
  // R(1) { X(2) { Y(3) }, Z(4, inactive) { W(5) }, V(6) }
  SceneObject& r = engine.CreateObject("R");
  r.AddComponent<Marker>(1);
  SceneObject& x = engine.CreateObject("X", &r.transform());
  x.AddComponent<Marker>(2);
  SceneObject& y = engine.CreateObject("Y", &x.transform());
  y.AddComponent<Marker>(3);
  SceneObject& z = engine.CreateObject("Z", &r.transform());
  z.AddComponent<Marker>(4);
  engine.CreateObject("W", &z.transform()).AddComponent<Marker>(5);
  engine.CreateObject("V", &r.transform()).AddComponent<Marker>(6);
  z.SetActive(false);

  // W is active by its own flag but lies below the inactive Z, so the default search skips 5 along
  // with 4.
  EXPECT_EQ(Ids(r.GetComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 3, 6}));
  EXPECT_EQ(Ids(r.GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(z.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(z.GetComponentInChildren<Marker>(true)->id, 4);
  // The search upwards starts at the object itself, so Y's own 3 comes before X's 2.
  EXPECT_EQ(y.GetComponentInParent<Marker>()->id, 3);
  EXPECT_EQ(y.GetComponentInParent<Probe>(), nullptr);
  EXPECT_NE(y.GetComponent<Component>(), nullptr);
}

TEST_F(CoreTest, FindObjectOfTypeAmongLoadedObjects) {
  engine.CreateScene("Main", 0);
  Scene& level = engine.CreateScene("Level", 1);
  // New objects go to Main although Level was created after it, which is why they survive the
  // unloading of Level below.
  SceneObject& a = engine.CreateObject("A");
  a.AddComponent<Marker>(1);
  a.SetActive(false);
  SceneObject& b = engine.CreateObject("B");
  SceneObject& dying = engine.CreateObject("B1", &b.transform());
  dying.AddComponent<Marker>(2);
  Marker& three = engine.CreateObject("B2", &b.transform()).AddComponent<Marker>(3);
  level.CreateObject("L").AddComponent<Marker>(4);
  // No frame is stepped after this, so the searches below must pass over 2 while its destruction
  // is still pending, even when they include inactive objects.
  engine.Destroy(dying);

  ASSERT_NE(engine.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Marker>()->id, 3);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(true)->id, 1);
  EXPECT_EQ(Ids(engine.FindObjectsOfType<Marker>()), (std::vector<int>{3, 4}));
  EXPECT_EQ(Ids(engine.FindObjectsOfType<Marker>(true)), (std::vector<int>{1, 3, 4}));

  engine.UnloadScene(level);
  EXPECT_EQ(Ids(engine.FindObjectsOfType<Marker>(true)), (std::vector<int>{1, 3}));
  engine.Destroy(three);
  // With 3 destroyed only the inactive 1 is left, which the default search does not report.
  EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(true)->id, 1);
}

// Kinds of components, more than the lookups keep answers for: every third is a Marker,
// every fifth also a Tagged, reached by a cast across.
struct Tagged {
  // The virtual destructor makes Tagged polymorphic, as a dynamic_cast between unrelated bases
  // requires.
  virtual ~Tagged() = default;
};
struct Untagged {};
// For example, Kind<1> is a plain Component, Kind<3> a Marker, Kind<5> a Component and a Tagged,
// and Kind<15> a Marker and a Tagged. Marker has no default constructor, so the constructors are
// split by constraint, and the first passes N on as the id.
template <int N>
class Kind : public std::conditional_t<N % 3 == 0, Marker, Component>,
             public std::conditional_t<N % 5 == 0, Tagged, Untagged> {
 public:
  Kind()
    requires(N % 3 == 0)
      : Marker(N) {}
  Kind()
    requires(N % 3 != 0)
  = default;
};

TEST_F(CoreTest, ComponentsAreFoundByClassBaseAndInterfaceAmongManyKinds) {
  constexpr int kKinds = 150;
  std::vector<SceneObject*> objects;
  for (int n = 0; n < kKinds; ++n) objects.push_back(&engine.CreateObject("K"));
  // N must be a compile-time constant, so a pack expansion takes the place of a loop: object N
  // gets a Kind<N>. Of the 150 kinds, 50 are Markers and 30 are Tagged.
  [&]<int... N>(std::integer_sequence<int, N...>) {
    (objects[N]->AddComponent<Kind<N>>(), ...);
  }(std::make_integer_sequence<int, kKinds>());
  std::vector<int> markers, tagged;
  for (int n = 0; n < kKinds; ++n) {
    if (n % 3 == 0) markers.push_back(n);
    if (n % 5 == 0) tagged.push_back(n);
  }
  // Twice: once as the answers are first found, once from what the lookups kept.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(Ids(engine.FindObjectsOfType<Marker>()), markers);
    std::vector<int> seen;
    for (int n = 0; n < kKinds; ++n) {
      EXPECT_EQ(objects[static_cast<size_t>(n)]->GetComponent<Marker>() != nullptr, n % 3 == 0) << n;
      if (objects[static_cast<size_t>(n)]->GetComponent<Tagged>()) seen.push_back(n);
      EXPECT_NE(objects[static_cast<size_t>(n)]->GetComponent<Component>(), nullptr) << n;
    }
    EXPECT_EQ(seen, tagged);
  }
}

}  // namespace
}  // namespace engine::test
