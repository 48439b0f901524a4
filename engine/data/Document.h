#pragma once
// Template and scene documents (format: docs/formats.md).
//
// A document is parsed and checked once into an immutable flat table: objects in depth-first
// order with parent indices, each with its placement and components, every field value
// already converted to its member's type and every reference resolved (document-local ids to
// table indices, resource names to loaded assets and templates). Objects are then made by
// walking the table; the JSON is never read again.
//
// A damaged or inconsistent document gives no table and ONE error naming the file, the
// object path and the field: missing file, bad JSON, unknown class, unknown field, wrong
// value type, bad id, a template that refers back to itself, and so on. Nothing is created
// from a document that failed.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct DocumentError {
  std::string file;     // as given to the parser (path or label)
  std::string path;     // object path inside the document ("Level_01/Alien/Hips"), may be empty
  std::string field;    // "AlienProfile.speed", "layer", "transform.localPosition", may be empty
  std::string message;  // what is wrong
  // "file: path: field: message" with empty parts left out.
  std::string ToString() const;
};

class DocumentTable;

// Parses `file`. On failure returns null and fills *error (also when error is null, the
// caller simply gets null). Does not log; callers decide.
std::shared_ptr<const DocumentTable> ParseDocumentFile(const std::filesystem::path& file, DocumentError* error);
// Parses text; `fileLabel` names it in errors.
std::shared_ptr<const DocumentTable> ParseDocumentText(const std::string& text, const std::string& fileLabel,
                                                       DocumentError* error);

class DocumentTable {
 public:
  // Objects, parents before children, roots in document order.
  size_t objectCount() const;
  size_t rootCount() const;
  const std::string& objectName(size_t i) const;
  int objectParent(size_t i) const;  // -1 for roots
  const std::string& file() const { return file_; }

  // Makes the document's objects as roots of `scene` (nothing activates unless the scene is
  // live and the objects are active). Returns the roots in document order.
  std::vector<SceneObject*> Instantiate(Scene* scene) const;

  struct Impl;
  explicit DocumentTable(std::unique_ptr<Impl> impl, std::string file);
  ~DocumentTable();
  const Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  std::string file_;
};

}  // namespace engine
