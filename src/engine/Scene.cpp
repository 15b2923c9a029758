#include "engine/Scene.h"

#include <algorithm>

#include "engine/Physics2D.h"

namespace engine {

Scene::Scene() : root_(std::make_shared<GameObject>("<root>")) {
  root_->scene_ = this;
}

Scene::~Scene() {
  // Children hold raw back pointers to their parents; tear down leaves first.
  root_->children_.clear();
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
  return Adopt(std::make_shared<GameObject>(name), parent);
}

GameObject* Scene::Instantiate(const GameObject& templ, GameObject* parent) {
  return Adopt(templ.CloneTree(), parent);
}

GameObject* Scene::Adopt(std::shared_ptr<GameObject> obj, GameObject* parent) {
  if (!parent) parent = root_.get();
  GameObject* raw = obj.get();
  raw->parent_ = parent;
  parent->children_.push_back(std::move(obj));
  raw->EnterScene(this);
  return raw;
}

void Scene::Destroy(GameObject* obj) {
  if (!obj || obj == root_.get() || obj->destroyPending_) return;
  obj->destroyPending_ = true;
  pendingDestroy_.push_back(obj->weak_from_this());
}

void Scene::FlushDestroyed() {
  removedComponents_.clear();
  // Destruction hooks may destroy more objects; loop until none are left.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& w : batch) {
      auto obj = w.lock();
      if (!obj) continue;
      std::vector<GameObject*> stack{obj.get()};
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->OnDestroy();
        for (auto& ch : o->children_) stack.push_back(ch.get());
      }
      if (GameObject* p = obj->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
        obj->parent_ = nullptr;
      }
    }
  }
}

void Scene::RegisterCollider(const std::shared_ptr<BoxCollider2D>& c) {
  // Walking the colliders (a pointer's raycast) drops the destroyed ones too,
  // but a session may deal level after level without one.
  AddWeakHandle(colliders_, std::weak_ptr<BoxCollider2D>(c), collidersPruneAt_);
}

static void WalkActive(GameObject& o, const std::function<void(GameObject&)>& f) {
  if (!o.activeSelf()) return;
  f(o);
  for (size_t i = 0; i < o.children().size(); ++i) {
    auto keep = o.children()[i];  // the callback may re-parent it
    WalkActive(*keep, f);
  }
}

void Scene::ForEachActive(const std::function<void(GameObject&)>& f) const {
  for (size_t i = 0; i < root_->children().size(); ++i) {
    auto keep = root_->children()[i];
    WalkActive(*keep, f);
  }
}

}  // namespace engine
