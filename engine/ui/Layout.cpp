/*
 * Places a UI hierarchy from the top down: LayoutTree settles an element, lets its enabled grid
 * arrange the children and hands them its rectangle, while LayoutChildren calls back into it for
 * each rect transform child and searches plain objects for deeper ones.
 */
#include "engine/ui/Layout.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui_detail {

namespace {
void LayoutChildren(SceneObject* o, const Rect& own) {
  for (size_t i = 0; i < o->childCount(); ++i) {
    SceneObject* c = o->child(i);
    if (RectTransform* crt = AsRect(c->transform()))
      LayoutTree(crt, own);
    else
      LayoutChildren(c, Rect{});  // rect transforms below a plain one measure against nothing
  }
}
}  // namespace

void LayoutTree(RectTransform* rt, const Rect& parentRect) {
  rt->LayoutWith(parentRect);
  SceneObject* o = rt->sceneObject();
  if (!o) return;
  if (auto* grid = o->GetComponent<GridLayoutGroup>(); grid && grid->isActiveAndEnabled()) grid->Arrange();
  LayoutChildren(o, rt->RectIn(parentRect));
}

}  // namespace engine::ui_detail
