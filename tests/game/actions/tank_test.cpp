// The tank's gun and the projectiles: the shot timer and its end, the damage by distance,
// flights that never pass their hit point, impacts and the one-second vanish.
#include "engine/physics/collider.h"
#include "game/actions/tank_fire.h"
#include "game/vehicles/bullet.h"
#include "game/vehicles/bullet_tank.h"
#include "tests/game/actions/units_fixture.h"

namespace pursuit {
namespace {

using testing::UnitsTest;

class TankTest : public UnitsTest {
 protected:
  // The shell template is a bare marker without a projectile, so the health lost in these tests
  // comes from the gun itself, and the shells stay in the level to be counted. With damagePerDist
  // at 1 the damage reads directly as the factor for the distance.
  TankFire& Gun(glm::vec3 at) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("Turret");
    o.transform().SetPosition(at);
    auto& gun = o.AddComponent<TankFire>();
    Connect(gun);
    gun.bulletOut = level->CreateObject("Muzzle", &o.transform());
    gun.bullet = &Marker("TankShell");
    gun.damagePerDist = 1;
    return gun;
  }
};

TEST_F(TankTest, TheFirstShotComesHalfASecondAndAShootTimerAfterItArrivesThenEveryShootTimer) {
  RobberCar& robber = Robber({0, 1, 0});
  Frames(1);
  TankFire& gun = Gun({0, 1, -5});
  // Half a second plus a shoot timer of 2 s puts the first shot at 2.5 s, between the checks at
  // 2.48 s and 2.52 s; the next follows 2 s later.
  Seconds(2.48f);
  EXPECT_EQ(Count("TankShell"), 0);
  EXPECT_FLOAT_EQ(robber.Health, 100);
  Seconds(0.04f);
  EXPECT_EQ(Count("TankShell"), 1);
  EXPECT_FLOAT_EQ(robber.Health, 84) << "from 5 units: 16 times damagePerDist";
  EXPECT_NEAR(glm::dot(gun.transform().forward(), glm::vec3(0, 0, 1)), 1, 1e-4f) << "turned to the robber";
  Seconds(2);
  EXPECT_EQ(Count("TankShell"), 2);
  // The factor goes from 20 at half a unit through 16 at 5 units to 1 at 30, so a far shot still
  // hurts.
  EXPECT_FLOAT_EQ(gun.ShotDamage(0.5f), 20);
  EXPECT_FLOAT_EQ(gun.ShotDamage(30), 1);
}

TEST_F(TankTest, NoShotAfterTheRobbersDeathOrALoss) {
  // The gun and shells of the first round stay in the level for the second, so each round compares
  // with its own count instead of a fixed number.
  for (bool loss : {false, true}) {
    RobberCar& robber = Robber({0, 1, 0});
    Frames(1);
    Gun({0, 1, -5});
    Seconds(2.6f);
    const int shells = Count("TankShell");
    if (loss) units->lost = true;
    else robber.Health = 0;
    // Long enough for two more shots at one every 2 s.
    Seconds(5);
    EXPECT_EQ(Count("TankShell"), shells) << (loss ? "lost" : "caught");
    units->lost = false;
  }
}

class ProjectileTest : public UnitsTest {
 protected:
  void SetUp() override {
    wall = &level->CreateObject("Wall");
    wall->transform().SetPosition({0, 1, 10.5f});
    // The wall spans x from -5 to 5, so projectiles fired at x = 50 or 60 fly past it.
    wall->AddComponent<engine::BoxCollider>().size = {10, 10, 1};  // its face at z = 10
    units->miniParticle = &Marker("Spark");
  }
  template <class T>
  T& Fire(glm::vec3 from) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("Projectile");
    o.transform().SetPosition(from);
    T& p = o.AddComponent<T>();
    if constexpr (std::is_same_v<T, Bullet>) Connect(p);  // the tank's shell has no ports
    return p;
  }
  // Searches the root objects only, so an effect must be created without a parent to be found.
  // Returns null if none of that name is left alive.
  engine::SceneObject* Find(const std::string& name) {
    for (const auto& root : level->roots())
      if (root->name == name && !root->destroyed()) return root.get();
    return nullptr;
  }
  engine::SceneObject* wall = nullptr;
};

TEST_F(ProjectileTest, AProjectileNeverPassesItsHitPointAndShowsItsImpactBeyondIt) {
  for (int kind = 0; kind < 2; ++kind) {
    Projectile& p = kind == 0 ? static_cast<Projectile&>(Fire<Bullet>({0, 1, 0.3f}))
                              : static_cast<Projectile&>(Fire<BulletTank>({0, 1, 0.3f}));
    if (kind == 1) static_cast<BulletTank&>(p).shotParticle = &Marker("Blast");
    p.speed = 100;  // 2 units a frame: 0.3 + 2k never lands within 0.1 of the wall by itself
    // Turns false once the projectile is destroyed, which ends the loop before a vanished
    // projectile is read.
    engine::Ref<Projectile> alive(p);
    int frames = 0;
    while (alive && frames < 20) {
      EXPECT_LE(alive->transform().position().z, 10 + 1e-4f);
      Frames(1);
      ++frames;
    }
    EXPECT_FALSE(alive) << "gone at the wall";
    // From 0.3 the projectile gets to 8.3 in four steps of 2, and a full fifth step would end at
    // 10.3, past the face. The limit leaves two frames over for the impact.
    EXPECT_LE(frames, 7);
    engine::SceneObject* fx = Find(kind == 0 ? "Spark" : "Blast");
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->transform().position().z, kind == 0 ? 13 : 15, 1e-3f);
    EXPECT_NEAR(glm::dot(fx->transform().up(), glm::vec3(0, 0, -1)), 1, 1e-4f) << "up along the wall's normal";
  }
}

TEST_F(ProjectileTest, AftersASecondWithoutImpactABulletVanishesSilentlyAndAShellWithItsEffect) {
  Bullet& bullet = Fire<Bullet>({50, 1, 0});
  BulletTank& shell = Fire<BulletTank>({60, 1, 0});
  shell.shotParticle = &Marker("Blast");
  engine::Ref<Bullet> b(bullet);
  engine::Ref<BulletTank> s(shell);
  Seconds(0.98f);
  EXPECT_TRUE(b);
  EXPECT_TRUE(s);
  Seconds(0.04f);
  EXPECT_FALSE(b);
  EXPECT_FALSE(s);
  EXPECT_EQ(Count("Spark"), 0);
  EXPECT_EQ(Count("Blast"), 1);
}

TEST_F(ProjectileTest, AProjectileAimedAtItsOwnShooterIsGoneAtOnce) {
  // The bullet faces the wall 10 units ahead, and the wall is named as its shooter, so this hit
  // must end it without a spark.
  Bullet& bullet = Fire<Bullet>({0, 1, 0});
  bullet.Shooter = wall;
  engine::Ref<Bullet> b(bullet);
  Frames(2);
  EXPECT_FALSE(b);
  EXPECT_EQ(Count("Spark"), 0);
}

}  // namespace
}  // namespace pursuit
