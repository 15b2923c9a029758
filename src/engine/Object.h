// Scene objects and their components: the tree that every screen, panel and
// tile of the game is made of. Objects own their children and components;
// everyone else refers to them through weak handles (Ref).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Scene;

// A weak handle: tells whether the object it names still exists.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : ptr_(o.weak()) {}

  // The object, or nullptr once it has been destroyed. Owned by the scene.
  T* get() const { return ptr_.lock().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !ptr_.expired(); }
  bool alive() const { return !ptr_.expired(); }
  void reset() { ptr_.reset(); }
  const std::weak_ptr<T>& weak() const { return ptr_; }
  bool operator==(const Ref& o) const {
    return !ptr_.owner_before(o.ptr_) && !o.ptr_.owner_before(ptr_);
  }
  bool operator==(const T* p) const { return get() == p; }

 private:
  std::weak_ptr<T> ptr_;
};

// Base of every behaviour attached to a scene object. The hooks are called by
// the application host in the frame order of the engine.
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  GameObject* owner() const { return owner_; }

  // Called once when the component enters a live scene (created or copied).
  virtual void Awake() {}
  // Called before the first frame step in which the component is active.
  virtual void Start() {}
  // Called once per frame while the object is active in the hierarchy.
  virtual void Update() {}
  // Called when the object becomes active / inactive in the hierarchy.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Application moved to the background (true) or back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Called at the end of the frame in which the object is destroyed.
  virtual void OnDestroy() {}

  // Deep copy for template instantiation; links to other objects must be
  // re-established in Awake.
  virtual std::shared_ptr<Component> Clone() const = 0;

  bool enabled = true;
  bool started() const { return started_; }

  // The part a component plays in the interface layout, so that the layout
  // pass, run every frame, finds it without a type test per component.
  enum class LayoutKind : uint8_t { None, Rect, Scaler, Group };
  virtual LayoutKind layoutKind() const { return LayoutKind::None; }

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Application;
  GameObject* owner_ = nullptr;
  bool started_ = false;
  bool awoken_ = false;
};

// Gives a component its copy operation through its copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag;

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  // Re-parents this object; with worldPositionStays the world position and scale are kept.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Finds a descendant by a "/"-separated path of names.
  GameObject* Find(const std::string& path) const;
  // Depth-first search of the whole subtree for a name.
  GameObject* FindDeep(const std::string& name) const;
  Scene* scene() const { return scene_; }
  Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

  // --- visibility ---
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // --- transform (2D with a depth value; rotation around the view axis in degrees) ---
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;
  Affine2 LocalMatrix() const {
    return Affine2::TRS(localPosition.xy(), localRotation, localScale.xy());
  }
  Affine2 WorldMatrix() const;
  Vec3 position() const;  // world position
  void SetPosition(Vec3 world);
  Vec2 lossyScale() const;
  float rotation() const;  // world rotation
  Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  Ref<T> GetComponentRef() const {
    for (auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c)) return Ref<T>(t);
    return {};
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (includeInactive || ch->activeSelf())
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_)
      if (includeInactive || ch->activeSelf()) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Takes a component off the object now (its disable and destroy hooks run);
  // false when the object does not carry it.
  bool RemoveComponent(Component* component);
  // Takes the first component of type T off the object.
  template <class T>
  bool RemoveComponent() {
    return RemoveComponent(GetComponent<T>());
  }
  template <class T>
  Ref<T> RefOf(T* component) const {
    for (auto& c : components_)
      if (c.get() == component) return Ref<T>(std::static_pointer_cast<T>(c));
    return {};
  }

  bool isDestroyPending() const { return destroyPending_; }

  // Deep copy of this object, its components and its children, not in any scene.
  std::shared_ptr<GameObject> CloneTree() const;

 private:
  friend class Scene;
  friend class Application;
  void Attach(const std::shared_ptr<Component>& c);
  void EnterScene(Scene* scene);
  void NotifyActiveChanged(bool nowActive);

  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool active_ = true;
  bool destroyPending_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
