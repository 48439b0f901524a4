#pragma once
// Assets: objects loaded by name from the resources folder (materials, meshes, clips, data
// assets, text). The resources cache owns them for the process; fields hold Ref<> to them.
#include "engine/core/Reflection.h"

namespace engine {

class Asset : public Object {
  SMK_CLASS(Asset, Object)
 public:
  // The resource name it was loaded by ("Sounds/Win"), empty for assets made in code.
  const std::string& resourceName() const { return resourceName_; }
  void SetResourceName(const std::string& n) { resourceName_ = n; }

 private:
  std::string resourceName_;
};

// A text resource.
class TextAsset : public Asset {
  SMK_CLASS(TextAsset, Asset)
 public:
  std::string text;
};

// Base of the game's data assets: JSON records of a registered class, shared and mutable for
// the process, never written back.
class DataAsset : public Asset {
  SMK_CLASS(DataAsset, Asset)
};

}  // namespace engine
