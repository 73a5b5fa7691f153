/*
 * Registers TextMesh's fields and SetText under string names, and hands each text to the
 * RenderSystem service when it awakes.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace pt {

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
  t.Field("text", &TextMesh::text)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("color", &TextMesh::color)
      .Field("anchor", &TextMesh::anchor)
      .Method("SetText", &TextMesh::SetText);
}

// The service receives a plain pointer to this component.
void TextMesh::Awake() {
  GetEngine().GetService<RenderSystem>().AddText(this);
}

PT_REGISTER_COMPONENT(TextMesh);

}  // namespace pt
