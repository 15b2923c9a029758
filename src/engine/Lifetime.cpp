/*
 * Queues one delayed call at start, held by a weak handle, that destroys the object through its
 * scene.
 */
#include "engine/Lifetime.h"

#include "engine/Application.h"

namespace engine {

void DestroyAfter::Start() {
  GameObject* obj = &gameObject();
  App().scheduler().Wait(obj->weak_from_this(), seconds, false, [obj] {
    if (Scene* s = obj->scene()) s->Destroy(obj);
  });
}

}  // namespace engine
