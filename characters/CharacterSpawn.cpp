/*
 * Declares which fields of the character marker and its baked records are known to reflection, and
 * under which names. The records are plain data that the marker holds in lists, one list for each
 * kind of difference. A name given here is the key of the field, so renaming a member changes that
 * key as well.
 */
#include "characters/CharacterSpawn.h"

namespace Torvik::Smackaroo::Scripts::Pooling {

// SetMember reads one of the value fields f, i, s, v and o, chosen by kind; Int and Bool share i.
// The element number serves the material list.
SMK_REGISTER(BakedOverride, "Torvik.Smackaroo.Scripts.Pooling.BakedOverride") {
  SMK_FIELD(path);
  SMK_FIELD(type);
  SMK_FIELD(typeIndex);
  SMK_FIELD(prop);
  SMK_FIELD(elem);
  SMK_FIELD(kind);
  SMK_FIELD(f);
  SMK_FIELD(i);
  SMK_FIELD(s);
  SMK_FIELD(v);
  SMK_FIELD(o);
}

SMK_REGISTER(BakedAddedComponent, "Torvik.Smackaroo.Scripts.Pooling.BakedAddedComponent") {
  SMK_FIELD(path);
  SMK_FIELD(typeName);
  // The member carries a trailing underscore because template is a C++ keyword, so its name is
  // spelled out here instead of being taken from the member.
  r.Field<&Self::template_>("template");
}

SMK_REGISTER(BakedComponentState, "Torvik.Smackaroo.Scripts.Pooling.BakedComponentState") {
  SMK_FIELD(path);
  SMK_FIELD(typeName);
  SMK_FIELD(typeIndex);
  r.Field<&Self::template_>("template");
}

SMK_REGISTER(BakedRemovedComponent, "Torvik.Smackaroo.Scripts.Pooling.BakedRemovedComponent") {
  SMK_FIELD(path);
  SMK_FIELD(typeName);
  SMK_FIELD(typeIndex);
}

SMK_REGISTER(BakedRemovedObject, "Torvik.Smackaroo.Scripts.Pooling.BakedRemovedObject") { SMK_FIELD(path); }

SMK_REGISTER(BakedAttachment, "Torvik.Smackaroo.Scripts.Pooling.BakedAttachment") {
  SMK_FIELD(parentPath);
  SMK_FIELD(child);
  SMK_FIELD(localPosition);
  SMK_FIELD(localRotation);
  SMK_FIELD(localScale);
  SMK_FIELD(siblingIndex);
}

SMK_REGISTER(BakedArraySize, "Torvik.Smackaroo.Scripts.Pooling.BakedArraySize") {
  SMK_FIELD(owner);
  SMK_FIELD(ownerPath);
  SMK_FIELD(ownerType);
  SMK_FIELD(ownerTypeIndex);
  SMK_FIELD(arrayPath);
  SMK_FIELD(size);
}

SMK_REGISTER(BakedBackReference, "Torvik.Smackaroo.Scripts.Pooling.BakedBackReference") {
  SMK_FIELD(owner);
  SMK_FIELD(ownerPath);
  SMK_FIELD(ownerType);
  SMK_FIELD(ownerTypeIndex);
  SMK_FIELD(field);
  SMK_FIELD(elementIndex);
  SMK_FIELD(targetPath);
  SMK_FIELD(targetType);
  SMK_FIELD(targetTypeIndex);
  SMK_FIELD(targetSpawn);
  SMK_FIELD(directTarget);
}

// Spawned is left out on purpose: it refers to a live copy and has no meaning in a stored
// template.
SMK_REGISTER(CharacterSpawn, "Torvik.Smackaroo.Scripts.Pooling.CharacterSpawn") {
  SMK_FIELD(sourcePrefab);
  SMK_FIELD(rootName);
  SMK_FIELD(rootActive);
  SMK_FIELD(rootLocalPosition);
  SMK_FIELD(rootLocalRotation);
  SMK_FIELD(rootLocalScale);
  SMK_FIELD(rootTrsBaked);
  SMK_FIELD(overrides);
  SMK_FIELD(componentStates);
  SMK_FIELD(removedComponents);
  SMK_FIELD(removedObjects);
  SMK_FIELD(addedComponents);
  SMK_FIELD(attachments);
  SMK_FIELD(arraySizes);
  SMK_FIELD(backReferences);
}

}  // namespace Torvik::Smackaroo::Scripts::Pooling
