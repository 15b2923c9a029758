/*
 * Keeps the object tree, its world transforms and the component hooks in step. Parents own their
 * children through shared pointers, and children point back with plain ones. World values are
 * worked out on demand by walking up the parents, so moving a parent needs no update below it.
 * Components wake once, when their object is in a scene, and activity hooks run only when the
 * state in the whole hierarchy changes.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  // World values depend on the parent chain, so they are read before the parent changes.
  const Vec3 worldPos = position();
  const Vec2 worldScale = lossyScale();
  const float worldRot = rotation();
  // Keeps the object alive between leaving the old parent's list, perhaps its only owner, and
  // joining the new one.
  std::shared_ptr<GameObject> self = shared_from_this();
  const bool wasActive = activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(self);
  if (worldPositionStays) {
    SetPosition(worldPos);
    // A world scale of 6 under a parent of scale 2 becomes a local 3; a parent scale of zero
    // cannot be divided by, so the world value is taken as it is.
    const Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    localScale.x = ps.x != 0 ? worldScale.x / ps.x : worldScale.x;
    localScale.y = ps.y != 0 ? worldScale.y / ps.y : worldScale.y;
    localRotation = worldRot - (parent_ ? parent_->rotation() : 0.f);
  }
  // Done before the activity hooks below, which are skipped for an object without a scene.
  if (parent_ && parent_->scene_ && scene_ != parent_->scene_) EnterScene(parent_->scene_);
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) NotifyActiveChanged(nowActive);
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto self = shared_from_this();
  sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
  // Clamped after the removal, so the index counts the other siblings: among three children, 2 or
  // more means last.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, self);
}

void GameObject::SetAsLastSibling() {
  // Larger than any real child count; the clamp turns it into the end.
  SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* cur = this;
  size_t start = 0;
  // The <= lets an empty last part be looked up: "a/" asks for a child of "a" with an empty name.
  while (cur && start <= path.size()) {
    size_t end = path.find('/', start);
    const std::string part =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const GameObject* next = nullptr;
    // The first sibling of that name is taken; a later one is not tried if the rest of the path
    // fails.
    for (auto& ch : cur->children_)
      if (ch->name == part) {
        next = ch.get();
        break;
      }
    cur = next;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDeep(const std::string& n) const {
  for (auto& ch : children_) {
    if (ch->name == n) return ch.get();
    if (auto* f = ch->FindDeep(n)) return f;
  }
  return nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  // Under an inactive parent both readings are false, so only the flag changes and no hook runs.
  const bool before = activeInHierarchy();
  active_ = active;
  const bool after = activeInHierarchy();
  if (before != after) NotifyActiveChanged(after);
}

void GameObject::NotifyActiveChanged(bool nowActive) {
  // Objects outside a scene, such as fresh clones, get no hooks.
  if (!scene_) return;
  // Copy: a hook may add or remove components.
  auto comps = components_;
  for (auto& c : comps) {
    if (!c->enabled) continue;
    if (nowActive)
      c->OnEnable();
    else
      c->OnDisable();
  }
  auto kids = children_;
  // A child switched off itself was inactive before and stays so; its whole branch is skipped.
  for (auto& ch : kids)
    if (ch->active_) ch->NotifyActiveChanged(nowActive);
}

Affine2 GameObject::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  // Each ancestor goes on the left, so the object's own transform acts first and the root's last.
  for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Vec3 GameObject::position() const {
  const Vec2 p = parent_ ? parent_->WorldMatrix().Apply(localPosition.xy()) : localPosition.xy();
  float z = localPosition.z;
  // Depth simply adds up; scale and rotation of the parents do not touch it.
  for (const GameObject* q = parent_; q; q = q->parent_) z += q->localPosition.z;
  return {p.x, p.y, z};
}

void GameObject::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  // Undoes the parents' transform, so that position() gives back the requested point; under a
  // parent of zero scale the inverse is the identity.
  const Vec2 l = parent_->WorldMatrix().Inverse().Apply(world.xy());
  float pz = 0;
  for (const GameObject* q = parent_; q; q = q->parent_) pz += q->localPosition.z;
  localPosition = {l.x, l.y, world.z - pz};
}

Vec2 GameObject::lossyScale() const {
  Vec2 s = localScale.xy();
  for (const GameObject* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale.x;
    s.y *= p->localScale.y;
  }
  return s;
}

float GameObject::rotation() const {
  float r = localRotation;
  for (const GameObject* p = parent_; p; p = p->parent_) r += p->localRotation;
  return r;
}

bool GameObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c.get() == component; });
  // The template version passes nullptr when the object has no such component, which ends here as
  // false.
  if (!component || it == components_.end()) return false;
  // Kept alive until its hooks have run, even if a hook removes more.
  std::shared_ptr<Component> keep = *it;
  components_.erase(it);
  // A component that never woke has nothing to undo, so it gets neither hook.
  if (scene_ && keep->awoken_) {
    if (keep->enabled && activeInHierarchy()) keep->OnDisable();
    keep->OnDestroy();
  }
  keep->enabled = false;  // no more hooks this frame
  // The frame step may still hold a plain pointer to it: it is freed with the
  // frame's destroyed objects, not here.
  if (scene_) scene_->KeepUntilFrameEnd(keep);
  return true;
}

void GameObject::Attach(const std::shared_ptr<Component>& c) {
  c->owner_ = this;
  components_.push_back(c);
  // Outside a scene Awake waits until EnterScene reaches the object.
  if (scene_ && !c->awoken_) {
    // Set before the call, so that an Awake which leads back to EnterScene does not run twice.
    c->awoken_ = true;
    c->Awake();
  }
}

void GameObject::EnterScene(Scene* scene) {
  // Set the scene on the whole subtree first, so Awake sees a complete copy.
  std::vector<GameObject*> stack{this};
  std::vector<GameObject*> order;
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = scene;
    order.push_back(o);
    // Pushed in reverse so that the first child is popped first: parents wake before their
    // children, and siblings in order.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  for (GameObject* o : order) {
    auto comps = o->components_;
    for (auto& c : comps)
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
  }
}

std::shared_ptr<GameObject> GameObject::CloneTree() const {
  auto copy = std::make_shared<GameObject>(name);
  copy->tag = tag;
  copy->localPosition = localPosition;
  copy->localScale = localScale;
  copy->localRotation = localRotation;
  copy->active_ = active_;
  for (auto& c : components_) {
    auto cc = c->Clone();
    cc->owner_ = copy.get();
    // The copy constructor brings these flags along; left set, they would keep the copy from
    // waking in its new scene.
    cc->started_ = false;
    cc->awoken_ = false;
    copy->components_.push_back(std::move(cc));
  }
  for (auto& ch : children_) {
    auto cch = ch->CloneTree();
    // Linked directly instead of through SetParent, so local values stay as copied and no hook
    // runs.
    cch->parent_ = copy.get();
    copy->children_.push_back(std::move(cch));
  }
  return copy;
}

}  // namespace engine
