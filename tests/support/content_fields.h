#pragma once

#include "platform/content/content_loader.h"
#include "platform/content/load_context.h"
#include "platform/engine/engine.h"

namespace tumble::testing {

// Sets registered fields of `object` the way a scene file does, private ones included; asset references
// resolve through the current engine's resources. A bad member fails the test with the loader's error.
inline void ReadContentFields(Object& object, const Json& fields) {
    LoadContext context("Test.json", &Engine::Current().Resources());
    ContentLoader::ReadObjectFields(object, fields, context, {});
    context.ResolveDeferred();
}

}  // namespace tumble::testing
