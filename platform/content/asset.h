#pragma once

#include <string>

#include "platform/core/object.h"

namespace tumble {

// A data asset: editor-authored data loaded once per path and shared; read-only at play time.
class Asset : public Object {
public:
    // The resource path it was loaded from (empty for assets made in memory).
    const std::string& ResourcePath() const { return resourcePath_; }

    // Called once after the loader has set every field and resolved every reference.
    virtual void OnLoaded() {}

private:
    friend class ResourceCache;
    std::string resourcePath_;
};

}  // namespace tumble
