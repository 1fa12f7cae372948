#include "engine/core/Template.h"

namespace engine {

Template::Template(std::string path, std::unique_ptr<SceneObject> root)
    : path_(std::move(path)), root_(std::move(root)) {}

Template::Template(std::string path, Reader read) : path_(std::move(path)), read_(std::move(read)) {}

Template::~Template() = default;

SceneObject* Template::Root() const {
  if (read_) {
    // Taken out first: the template reads as still loading while its own file refers to it.
    Reader read = std::move(read_);
    read_ = nullptr;
    root_ = read();
  }
  return root_.get();
}

void Template::SetRoot(std::unique_ptr<SceneObject> root) {
  read_ = nullptr;
  root_ = std::move(root);
}

}  // namespace engine
