// Scene-file readers of the fields the resources load: pictures, sounds and
// templates by resource path.
#include "platform/audio/audio_clip.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/prefab.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/resources.hpp"

namespace pf {

void FieldTraits<SpritePtr>::read(const json& j, LoadContext& ctx, SpritePtr& out) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) ctx.fail("expected a picture path");
  out = Resources::sprite(j.get<std::string>());
  if (!out) ctx.fail("no picture at " + j.get<std::string>());
}

void FieldTraits<std::shared_ptr<AudioClip>>::read(const json& j, LoadContext& ctx, std::shared_ptr<AudioClip>& out) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) ctx.fail("expected a sound path");
  // A sound missing or damaged is silence (the loader said why), never a
  // scene that cannot load: every scene places the sound template.
  out = Resources::clip(j.get<std::string>());
}

void FieldTraits<std::shared_ptr<const Prefab>>::read(const json& j, LoadContext& ctx,
                                                      std::shared_ptr<const Prefab>& out) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) ctx.fail("expected a template path");
  out = Resources::prefab(j.get<std::string>());
  if (!out) ctx.fail("no template at " + j.get<std::string>());
}

}  // namespace pf
