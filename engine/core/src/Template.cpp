#include "engine/core/Template.h"

namespace engine {

Template::Template(std::string path, std::unique_ptr<SceneObject> root)
    : path_(std::move(path)), root_(std::move(root)) {}

Template::~Template() = default;

}  // namespace engine
