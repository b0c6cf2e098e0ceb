/*
 * Maps class names to functions that make objects. Registering creates the map on demand, while
 * lookups and calls made without a map simply answer null, so no start-up step has to come first.
 */
#include "engine/shell/tNamedCallbacks.h"

#include <map>
#include <memory>

namespace {

// Made on first registration, deleted by gClearNamedCallbacks.
std::unique_ptr<std::map<tString, tNamedCallback>>& gRegistry() {
  static std::unique_ptr<std::map<tString, tNamedCallback>> sRegistry;
  return sRegistry;
}

}  // namespace

bool gRegisterNamedCallback(const tString& name, tNamedCallback function) {
  if (!gRegistry()) gRegistry() = std::make_unique<std::map<tString, tNamedCallback>>();
  // emplace leaves an existing entry alone, so a second registration of a name gives false and the
  // first function stays.
  return gRegistry()->emplace(name, function).second;
}

tNamedCallback gFindNamedCallback(const tString& name) {
  if (!gRegistry()) return nullptr;
  const auto found = gRegistry()->find(name);
  return found != gRegistry()->end() ? found->second : nullptr;
}

tObjBase* gCallNamedCallback(const tString& name) {
  const tNamedCallback function = gFindNamedCallback(name);
  return function != nullptr ? function() : nullptr;
}

void gClearNamedCallbacks() { gRegistry().reset(); }
