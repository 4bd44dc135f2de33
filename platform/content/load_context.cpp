#include "platform/content/load_context.h"

#include <fmt/format.h>

#include "platform/content/field_codec.h"
#include "platform/content/resources.h"
#include "platform/core/object.h"

namespace tumble {

namespace {
// JSON pointer escaping: "~" -> "~0", "/" -> "~1".
std::string EscapePointerToken(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

LoadContext::LoadContext(std::string file, ResourceCache* resources)
    : file_(std::move(file)), resources_(resources) {}

std::string LoadContext::Location() const {
    std::string location;
    for (const auto& token : path_)
        location += "/" + token;
    return location;
}

void LoadContext::Fail(std::string_view message) const {
    throw ContentError(file_, Location(), std::string(message));
}

LoadContext::Scope::Scope(LoadContext& context, std::string_view key) : context_(context) {
    context_.path_.push_back(EscapePointerToken(key));
}
LoadContext::Scope::Scope(LoadContext& context, size_t index) : context_(context) {
    context_.path_.push_back(std::to_string(index));
}
LoadContext::Scope::~Scope() {
    context_.path_.pop_back();
}

void LoadContext::DeclareId(const std::string& id, Object* object) {
    if (id.empty()) Fail("an id must not be empty");
    if (!ids_.emplace(id, object).second) Fail(fmt::format("the id '{}' is declared twice", id));
}

void LoadContext::DeferReference(std::string id, std::string componentType,
                                 std::function<std::string(Object*)> assign) {
    pending_.push_back({std::move(id), std::move(componentType), Location(), std::move(assign)});
}

void LoadContext::DeferCheck(std::function<void()> check) {
    checks_.push_back({Location(), std::move(check)});
}

void LoadContext::ResolveDeferred() {
    auto failAt = [&](const std::string& location, const std::string& message) {
        throw ContentError(file_, location, message);
    };
    for (Pending& p : pending_) {
        auto it = ids_.find(p.id);
        if (it == ids_.end()) failAt(p.location, fmt::format("no object has the id '{}'", p.id));
        Object* target = it->second;
        if (!p.componentType.empty()) {
            target = detail::ComponentOfType(target, p.componentType);
            if (!target)
                failAt(p.location, fmt::format("'{}' has no component of class '{}'", p.id, p.componentType));
        }
        std::string error = p.assign(target);
        if (!error.empty()) failAt(p.location, error);
    }
    pending_.clear();
    for (Check& check : checks_) {
        try {
            check.run();
        } catch (const ContentError& e) {
            failAt(check.location, e.Message());
        }
    }
    checks_.clear();
}

Object* LoadContext::LoadResource(std::string_view path) {
    if (!resources_) Fail("references to resources are not available here");
    Object* loaded = resources_->LoadOrThrow(path);
    if (!loaded) Fail(fmt::format("no resource at '{}'", path));
    return loaded;
}

}  // namespace tumble
