// The scene: one invisible root object holding every live object, plus
// end-of-frame destruction and the registries the engine's systems walk.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/WeakHandles.h"

namespace engine {

class BoxCollider2D;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject* root() const { return root_.get(); }
  // Creates an empty object under parent (the scene root when null).
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // Deep-copies a template (in or out of the scene) under parent; the copy's
  // components are awoken. The copy keeps the template's local transform.
  GameObject* Instantiate(const GameObject& templ, GameObject* parent = nullptr);
  // Adopts an object built outside the scene (for example a template copy).
  GameObject* Adopt(std::shared_ptr<GameObject> obj, GameObject* parent = nullptr);
  // Marks the object for destruction at the end of the frame.
  void Destroy(GameObject* obj);
  // Ends the frame: removes every object marked for destruction.
  void FlushDestroyed();
  // Holds a component taken off its object until the frame ends.
  void KeepUntilFrameEnd(std::shared_ptr<Component> c) {
    removedComponents_.push_back(std::move(c));
  }
  GameObject* Find(const std::string& path) const { return root_->Find(path); }
  GameObject* FindDeep(const std::string& name) const { return root_->FindDeep(name); }

  // Box colliders currently in the scene (expired entries are skipped).
  void RegisterCollider(const std::shared_ptr<BoxCollider2D>& c);
  template <class F>
  void ForEachCollider(F&& f) {
    size_t w = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
      auto c = colliders_[i].lock();
      if (!c) continue;
      colliders_[w++] = colliders_[i];
      f(*c);
    }
    colliders_.resize(w);
  }

  // Depth-first walk over active objects in hierarchy order.
  void ForEachActive(const std::function<void(GameObject&)>& f) const;

 private:
  std::shared_ptr<GameObject> root_;
  std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
  std::vector<std::shared_ptr<Component>> removedComponents_;
  std::vector<std::weak_ptr<BoxCollider2D>> colliders_;
  size_t collidersPruneAt_ = kWeakHandlesPruneAt;
};

}  // namespace engine
