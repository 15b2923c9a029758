// Circle picking against box colliders under scaled, rotated and hidden parents.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Application.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"

namespace {

using engine::BoxCollider2D;
using engine::GameObject;
using engine::Physics2D;

// Circle queries are checked against boxes placed under parents that move, scale, turn or hide
// them. The fixture builds the boxes in its own scene and asks whether one given box is among the
// results, so other boxes may be hit as well. Two tests use positions worked out by hand, and a
// third compares the query with the test for a single box on random data. The last test stands
// apart and checks that restarting a scale animation leaves the position alone.
class PickingTest : public ::testing::Test {
 protected:
  engine::Application app;
  engine::Scene& scene = app.scene();
  // Position and rotation are relative to the parent, with the angle in degrees. A null parent
  // puts the box at the top level.
  BoxCollider2D* Box(GameObject* parent, engine::Vec3 pos, engine::Vec2 size, float rot = 0) {
    GameObject* o = scene.CreateObject("box", parent);
    o->localPosition = pos;
    o->localRotation = rot;
    return o->AddComponent<BoxCollider2D>(size);
  }
  bool Hit(engine::Vec2 p, float r, const BoxCollider2D* box) {
    auto hits = Physics2D::OverlapCircleAll(scene, p, r);
    return std::find(hits.begin(), hits.end(), box) != hits.end();
  }
};

TEST_F(PickingTest, CircleTouchesBoxesThroughScaledAndRotatedParents) {
  GameObject* board = scene.CreateObject("board");
  board->localScale = {0.01f, 0.01f, 1};
  board->localPosition = {2, 3, 0};
  BoxCollider2D* tile = Box(board, {100, 0, 0}, {125, 130});  // world centre (3, 3), 1.25 x 1.3
  EXPECT_TRUE(Hit({3, 3}, 0.01f, tile));
  EXPECT_TRUE(Hit({3.6f, 3}, 0.01f, tile));
  // The right edge is at 3 + 1.25 / 2 = 3.625, which is 0.175 from this centre, so a radius of 0.1
  // falls short and 0.2 reaches it.
  EXPECT_FALSE(Hit({3.8f, 3}, 0.1f, tile));
  EXPECT_TRUE(Hit({3.8f, 3}, 0.2f, tile));  // the circle reaches the edge at 3.625
  GameObject* turned = scene.CreateObject("turned");
  turned->localRotation = 45;
  BoxCollider2D* diamond = Box(turned, {0, 0, 0}, {2, 2});
  // The corner is about 1.41 from the centre, so 1.3 lies inside. Unrotated, the box would end at
  // 1 and be missed.
  EXPECT_TRUE(Hit({0, 1.3f}, 0.05f, diamond));        // the corner points up
  // The side is 1 from the centre and this point about 1.34, while an unrotated box would contain
  // it.
  EXPECT_FALSE(Hit({0.95f, 0.95f}, 0.05f, diamond));  // outside the side
}

TEST_F(PickingTest, HiddenParentsAndSwitchedOffCollidersAreNotHit) {
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  BoxCollider2D* inA = Box(a, {}, {1, 1});
  BoxCollider2D* inB = Box(b, {}, {1, 1});
  // The parents alternate between a, b and a, so the state found for one box's parent must not be
  // applied to the next box.
  BoxCollider2D* inA2 = Box(a, {}, {1, 1});
  b->SetActive(false);
  EXPECT_TRUE(Hit({0, 0}, 0.1f, inA));
  EXPECT_FALSE(Hit({0, 0}, 0.1f, inB));
  EXPECT_TRUE(Hit({0, 0}, 0.1f, inA2));
  inA->enabled = false;
  EXPECT_FALSE(Hit({0, 0}, 0.1f, inA));
  // Swapping the two parents shows that a query goes by their present state and not by that of an
  // earlier query.
  b->SetActive(true);
  a->SetActive(false);
  EXPECT_TRUE(Hit({0, 0}, 0.1f, inB));
  EXPECT_FALSE(Hit({0, 0}, 0.1f, inA2));
}

TEST_F(PickingTest, QueryAgreesWithTheSingleBoxTestEverywhere) {
  // The fixed seed gives the same boxes and circles on every run, so a failure can be repeated.
  engine::Random::Seed(3);
  GameObject* p1 = scene.CreateObject("p1");
  p1->localScale = {0.5f, 2.f, 1};
  p1->localRotation = 30;
  GameObject* p2 = scene.CreateObject("p2", p1);
  p2->localPosition = {1, -1, 0};
  std::vector<BoxCollider2D*> boxes;
  for (int i = 0; i < 40; ++i) {
    // The boxes are dealt out in turn to the scaled and turned parent, to its child, and to the
    // top level.
    GameObject* parent = i % 3 == 0 ? p1 : (i % 3 == 1 ? p2 : nullptr);
    boxes.push_back(Box(parent,
                        {engine::Random::Range(-3.f, 3.f), engine::Random::Range(-3.f, 3.f), 0},
                        {engine::Random::Range(0.2f, 2.f), engine::Random::Range(0.2f, 2.f)},
                        engine::Random::Range(0.f, 90.f)));
  }
  for (int k = 0; k < 400; ++k) {
    const engine::Vec2 p{engine::Random::Range(-4.f, 4.f), engine::Random::Range(-4.f, 4.f)};
    const float r = engine::Random::Range(0.f, 0.5f);
    auto hits = Physics2D::OverlapCircleAll(scene, p, r);
    for (BoxCollider2D* b : boxes) {
      // The comparison goes both ways: a box that is missed and a box that is wrongly reported
      // both fail.
      const bool expected = Physics2D::Overlaps(*b, p, r);
      EXPECT_EQ(std::find(hits.begin(), hits.end(), b) != hits.end(), expected);
    }
  }
}

TEST(TweenAnimation, RestartRewindsOnlyItsOwnValue) {
  engine::Application app;
  GameObject* o = app.scene().CreateObject("pop");
  o->localScale = {0.5f, 0.5f, 1};
  auto* anim = o->AddComponent<engine::TweenAnimation>();
  anim->kind = engine::TweenAnimation::Kind::Scale;
  anim->endValue = {1, 1, 1};
  anim->duration = 0.2f;
  o->localPosition = {7, 8, 0};  // placed after it was created
  // The run outlasts the 0.2 s tween, so the scale has reached its end value.
  app.RunFor(0.5);
  EXPECT_EQ(o->localPosition, (engine::Vec3{7, 8, 0}));
  EXPECT_FLOAT_EQ(o->localScale.x, 1.f);
  // The rewind takes effect within the call, as no frame runs before the checks.
  anim->DORestart();
  EXPECT_FLOAT_EQ(o->localScale.x, 0.5f);
  EXPECT_EQ(o->localPosition, (engine::Vec3{7, 8, 0}));
}

}  // namespace
