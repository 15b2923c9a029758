// Scene objects: hooks, end-of-frame destruction, weak handles, templates,
// hierarchy and transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Physics2D.h"

using namespace engine;

namespace {

// Builds small scenes, advances them with Step and compares the order and number of component
// hooks with what is expected. Probe components write each hook as "label:hook" into the log of
// the LogScope then alive, reached through this shared pointer; it is null otherwise, and nothing
// is recorded. Tests that read the log create the LogScope before the Application, so the log
// outlives the objects that write to it. The remaining tests look at hierarchy, transforms and
// collider queries without a log.
std::vector<std::string>* g_log = nullptr;

// The label and value are ordinary members, which lets the template test see whether copies carry
// them and stay separate.
class Probe : public ComponentOf<Probe> {
 public:
  std::string label = "p";
  int value = 0;
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { Note("quit"); }
  void Note(const char* what) {
    if (g_log) g_log->push_back(label + ":" + what);
  }
};

// Only one may be alive at a time: a second would take over the shared pointer and set it to null
// when it ends.
struct LogScope {
  std::vector<std::string> log;
  LogScope() { g_log = &log; }
  ~LogScope() { g_log = nullptr; }
  // Matches whole entries such as "p:update", so the label must be included.
  int Count(const std::string& s) const {
    return static_cast<int>(std::count(log.begin(), log.end(), s));
  }
};

}  // namespace

TEST(Scene, HooksRunInFrameOrderAndStartComesOnce) {
  LogScope l;
  Application app;
  auto* o = app.scene().CreateObject("o");
  o->AddComponent<Probe>();
  // Awake runs inside AddComponent, before a frame has been stepped.
  EXPECT_EQ(l.log, std::vector<std::string>{"p:awake"});
  app.Step(1 / 60.f);
  app.Step(1 / 60.f);
  // Start comes in the first step, just before that step's update, and is not repeated in the
  // second.
  EXPECT_EQ(l.log, (std::vector<std::string>{"p:awake", "p:start", "p:update", "p:update"}));
  app.SetApplicationPaused(true);
  app.SetApplicationPaused(false);
  app.Quit();
  // Asks a second time on purpose: the quit hook must still be counted once.
  app.Quit();
  EXPECT_EQ(l.Count("p:pause"), 1);
  EXPECT_EQ(l.Count("p:resume"), 1);
  EXPECT_EQ(l.Count("p:quit"), 1);
}

TEST(Scene, InactiveObjectsGetNoFrameStepUntilShown) {
  LogScope l;
  Application app;
  auto* parent = app.scene().CreateObject("parent");
  auto* child = app.scene().CreateObject("child", parent);
  child->AddComponent<Probe>();
  parent->SetActive(false);
  // Only the parent was switched off, yet the child counts as inactive through it.
  EXPECT_FALSE(child->activeInHierarchy());
  app.Step(1 / 60.f);
  EXPECT_EQ(l.Count("p:update"), 0);
  EXPECT_EQ(l.Count("p:start"), 0);
  parent->SetActive(true);
  app.Step(1 / 60.f);
  // Start was put off while the object was hidden, not lost; it runs in the first step after
  // showing.
  EXPECT_EQ(l.Count("p:start"), 1);
  EXPECT_EQ(l.Count("p:update"), 1);
}

TEST(Scene, DestructionHappensAtTheEndOfTheFrameAndHandlesTellIt) {
  LogScope l;
  Application app;
  auto* parent = app.scene().CreateObject("parent");
  auto* child = app.scene().CreateObject("child", parent);
  child->AddComponent<Probe>()->label = "c";
  Ref<GameObject> parentRef = parent->ref();
  Ref<Probe> probeRef = child->GetComponentRef<Probe>();
  app.Step(1 / 60.f);
  // Called between two steps, so the object stays until the end of the next Step.
  app.scene().Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the frame ends";
  EXPECT_EQ(probeRef->label, "c");
  app.Step(1 / 60.f);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.get(), nullptr);
  // Only the parent was destroyed, but its child's component gets the hook too, and exactly once.
  EXPECT_EQ(l.Count("c:destroy"), 1);
  EXPECT_EQ(app.scene().root()->childCount(), 0);
}

TEST(Scene, DestroyedObjectsSkipTheRestOfTheirFrame) {
  LogScope l;
  Application app;
  auto* o = app.scene().CreateObject("o");
  o->AddComponent<Probe>();
  app.Step(1 / 60.f);
  const int before = l.Count("p:update");
  app.scene().Destroy(o);
  app.Step(1 / 60.f);
  // The object still exists during this step, but being marked for destruction is enough to skip
  // its update.
  EXPECT_EQ(l.Count("p:update"), before);
}

TEST(Scene, TemplateCopiesAreDeepAndIndependent) {
  LogScope l;
  Application app;
  // Held by the test and not by a scene, which is why adding a component to it does not call
  // Awake.
  auto tmpl = std::make_shared<GameObject>("Tile");
  tmpl->localScale = {2, 2, 1};
  auto* p = tmpl->AddComponent<Probe>();
  p->label = "tmpl";
  p->value = 7;
  EXPECT_EQ(l.Count("tmpl:awake"), 0) << "a template outside the scene is not awoken";
  auto* a = app.scene().Instantiate(*tmpl);
  auto* b = app.scene().Instantiate(*tmpl);
  // Changes one copy only; the other copy and the template must both still read 7.
  a->GetComponent<Probe>()->value = 1;
  EXPECT_EQ(b->GetComponent<Probe>()->value, 7);
  EXPECT_EQ(tmpl->GetComponent<Probe>()->value, 7);
  EXPECT_EQ(a->localScale, (Vec3{2, 2, 1}));
  EXPECT_NE(a->GetComponent<Probe>(), b->GetComponent<Probe>());
  // The copies inherit the label "tmpl", so two entries mean one for each copy and none for the
  // template.
  EXPECT_EQ(l.Count("tmpl:awake"), 2) << "each copy wakes once";
}

TEST(Scene, TemplateChildrenAreCopiedInOrder) {
  Application app;
  auto* scratch = app.scene().CreateObject("scratch");
  for (const char* n : {"a", "b", "c"}) app.scene().CreateObject(n, scratch);
  // CloneTree makes a separate tree and Adopt then puts it into the scene.
  auto copy = scratch->CloneTree();
  auto* inScene = app.scene().Adopt(copy);
  ASSERT_EQ(inScene->childCount(), 3);
  EXPECT_EQ(inScene->GetChild(0)->name, "a");
  EXPECT_EQ(inScene->GetChild(2)->name, "c");
  // The copied child must point to the new parent and not back to the original.
  EXPECT_EQ(inScene->GetChild(1)->parent(), inScene);
  EXPECT_NE(inScene->GetChild(0), scratch->GetChild(0));
}

TEST(Scene, SiblingIndexAndFind) {
  Application app;
  auto* root = app.scene().CreateObject("ui");
  auto* a = app.scene().CreateObject("a", root);
  auto* b = app.scene().CreateObject("b", root);
  auto* c = app.scene().CreateObject("c", root);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  // The order goes from a, b, c to b, c, a here, and to c, b, a once c is moved to index 0.
  a->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(root->GetChild(2), a);
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), c);
  app.scene().CreateObject("deep", b);
  // The path lists the names from the top-level object down, so "deep" is found under b and not
  // under a.
  EXPECT_NE(app.scene().Find("ui/b/deep"), nullptr);
  EXPECT_EQ(app.scene().Find("ui/a/deep"), nullptr);
}

TEST(Scene, ReparentingKeepsTheWorldPlace) {
  Application app;
  auto* board = app.scene().CreateObject("board");
  board->localPosition = {100, 200, 0};
  board->localScale = {0.5f, 0.5f, 1};
  auto* frame = app.scene().CreateObject("frame");
  frame->localPosition = {-50, 0, 0};
  auto* tile = app.scene().CreateObject("tile", board);
  tile->localPosition = {40, 20, 0};
  const Vec3 world = tile->position();
  // The board halves the local offset: 100 + 40 * 0.5 = 120 and 200 + 20 * 0.5 = 210.
  EXPECT_EQ(world, (Vec3{120, 210, 0}));
  // With true the local values are worked out again so that the place on screen stays. The frame
  // stands at x = -50 with scale 1, so local x becomes 120 + 50 = 170.
  tile->SetParent(frame, true);
  EXPECT_EQ(tile->position(), world);
  EXPECT_FLOAT_EQ(tile->lossyScale().x, 0.5f);
  EXPECT_EQ(tile->localPosition, (Vec3{170, 210, 0}));
}

TEST(Physics2D, CircleFindsEnabledCollidersOfActiveObjectsOnly) {
  Application app;
  auto* holder = app.scene().CreateObject("holder");
  // Scales the boxes to 1.25 x 1.3 world units and the x values 0, 100 and 1000 to 0, 1 and 10.
  holder->localScale = {0.01f, 0.01f, 1};
  auto make = [&](const char* n, float x) {
    auto* o = app.scene().CreateObject(n, holder);
    o->localPosition = {x, 0, 0};
    return o->AddComponent<BoxCollider2D>(Vec2{125, 130});
  };
  auto* a = make("a", 0);
  auto* b = make("b", 100);
  auto* c = make("c", 1000);
  // A circle of 0.2 world units at x = 0.5 reaches both a (edge 0.625) and b.
  auto hits = Physics2D::OverlapCircleAll(app.scene(), {0.5f, 0}, 0.2f);
  // The circle reaches from 0.3 to 0.7 along x; a ends at 0.625 and b begins at 0.375, so both
  // overlap it.
  EXPECT_EQ(hits.size(), 2u);
  // Disabling the collider alone hides b from the query; for a, below, the whole object is
  // switched off.
  b->enabled = false;
  hits = Physics2D::OverlapCircleAll(app.scene(), {0.5f, 0}, 0.2f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], a);
  a->gameObject().SetActive(false);
  EXPECT_TRUE(Physics2D::OverlapCircleAll(app.scene(), {0.5f, 0}, 0.2f).empty());
  // Finds c at x = 10, which shows that the empty result above comes from a and b being left out
  // and not from a query that finds nothing.
  EXPECT_EQ(Physics2D::OverlapCircleAll(app.scene(), {10.f, 0.f}, 0.2f).size(), 1u);
  (void)c;
}

TEST(Scene, RemovedComponentsRunTheirLastHooksAndStopStepping) {
  LogScope l;
  Application app;
  auto* o = app.scene().CreateObject("o");
  auto* keep = o->AddComponent<Probe>();
  keep->label = "keep";
  auto* gone = o->AddComponent<Probe>();
  gone->label = "gone";
  app.Step(1 / 60.f);
  // Drops the awake, start and update entries, so the comparisons below see only what removal
  // causes.
  l.log.clear();
  EXPECT_TRUE(o->RemoveComponent(gone));
  // Unlike destroying an object, removing a component runs its last hook at once, without waiting
  // for the frame to end.
  EXPECT_EQ(l.log, std::vector<std::string>{"gone:destroy"});
  // A component that is no longer attached gives false and no second destroy entry.
  EXPECT_FALSE(o->RemoveComponent(gone));
  EXPECT_EQ(o->GetComponent<Probe>(), keep);
  app.Step(1 / 60.f);
  EXPECT_EQ(l.log, (std::vector<std::string>{"gone:destroy", "keep:update"}));
}
