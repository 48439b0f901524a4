/*
 * Registers the asset classes for reflection, with TextAsset's text as the one registered field.
 */
#include "engine/core/Asset.h"

namespace engine {
SMK_REGISTER(Asset, "Engine.Asset") {}
SMK_REGISTER(TextAsset, "Engine.TextAsset") { SMK_FIELD(text); }
SMK_REGISTER(DataAsset, "Engine.DataAsset") {}
}  // namespace engine
