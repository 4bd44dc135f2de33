/*
 * Keeps track of where a reader is in one JSON file, so that each failure here names its place,
 * and holds back work that needs the whole file. Scopes push and pop the steps of path_, which
 * Location spells out as a JSON pointer. While reading, ids are declared and references and checks
 * are queued; ResolveDeferred must run after that. Resources and templates come through the cache,
 * and their refusals become errors at the current place. CloneContext stands apart and swaps
 * originals for their copies.
 */
#include "platform/content/load_context.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/content/field_codec.h"
#include "platform/content/resources.h"
#include "platform/core/object.h"
#include "platform/scene/scene_node.h"

namespace tumble {

LoadContext::LoadContext(std::string file, ResourceCache* resources)
    : file_(std::move(file)), resources_(resources) {}

// With the key "a/b" and then the index 2 entered, this gives "/a~1b/2"; with nothing entered it
// gives the empty pointer, which means the whole document.
std::string LoadContext::Location() const {
    std::string location;
    for (const Step& step : path_) {
        location += '/';
        location += step.isIndex ? std::to_string(step.index) : JsonPointerToken(step.key);
    }
    return location;
}

void LoadContext::Fail(std::string_view message) const {
    throw ContentError(file_, Location(), std::string(message));
}

// By the time Guard catches an exception, unwinding has popped the scopes inside it, so Location()
// alone would name an outer value. It serves only when no scope recorded a place.
void LoadContext::FailWhereFailed(std::string_view what) const {
    throw ContentError(file_, failedAt_.value_or(Location()), fmt::format("cannot be read ({})", what));
}

namespace {
void CheckDepth(const LoadContext& context, size_t depth) {
    // The depth counts the steps already entered: with 255 open one more is let in, with 256 it is
    // refused.
    if (depth >= kMaxJsonDepth)
        context.Fail(
            fmt::format("nests arrays and objects deeper than the limit of {} levels", kMaxJsonDepth));
}
}  // namespace

LoadContext::Scope::Scope(LoadContext& context, std::string_view key)
    : context_(context), exceptions_(std::uncaught_exceptions()) {
    // This comes before the push because a constructor that throws gets no destructor call, so the
    // step would never be popped.
    CheckDepth(context_, context_.path_.size());
    context_.path_.push_back({key});
}
LoadContext::Scope::Scope(LoadContext& context, size_t index)
    : context_(context), exceptions_(std::uncaught_exceptions()) {
    CheckDepth(context_, context_.path_.size());
    context_.path_.push_back({{}, index, true});
}
LoadContext::Scope::~Scope() {
    // Scopes unwind from the inside out, so the first to write here is the innermost and the outer
    // ones leave its place alone. It must run before the pop, while this step is still in the
    // path.
    if (std::uncaught_exceptions() > exceptions_ && !context_.failedAt_)
        context_.failedAt_ = context_.Location();
    context_.path_.pop_back();
}

void LoadContext::DeclareId(const std::string& id, Object* object) {
    if (id.empty()) Fail("an id must not be empty");
    if (!ids_.emplace(id, object).second) Fail(fmt::format("the id '{}' is declared twice", id));
}

void LoadContext::DeferReference(std::string id, std::string componentType,
                                 std::function<std::string(Object*)> assign) {
    // The location is taken now, since the path will have moved on when the reference is resolved.
    pending_.push_back({std::move(id), std::move(componentType), Location(), std::move(assign)});
}

void LoadContext::DeferCheck(std::function<void()> check) {
    checks_.push_back({Location(), std::move(check)});
}

// References go before checks, which may rely on what was assigned. Neither callback may queue
// more work of its own kind, as that could move the list being walked.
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
            // The scopes of the read are closed by now, so the message is thrown again with the
            // place saved when the check was queued.
            failAt(check.location, e.Message());
        }
    }
    checks_.clear();
}

// Sorts on the first lookup after a Map, then searches by halves. An original that was never
// mapped, null included, comes back as it is.
Object* CloneContext::Remap(Object* original) const {
    const auto byOriginal = [](const Pair& a, const Pair& b) {
        // std::less orders pointers to unrelated objects consistently, which a plain < does not
        // promise.
        return std::less<const Object*>()(a.first, b.first);
    };
    if (!sorted_) {
        std::sort(copies_.begin(), copies_.end(), byOriginal);
        sorted_ = true;
    }
    const auto it = std::lower_bound(copies_.begin(), copies_.end(), Pair{original, nullptr}, byOriginal);
    return it == copies_.end() || it->first != original ? original : it->second;
}

Object* LoadContext::LoadResource(std::string_view path) {
    if (!resources_) Fail("references to resources are not available here");
    // A resource met before was checked then; content names the same few many times.
    if (Object* loaded = resources_->FindLoaded(path)) return loaded;
    std::string refusal;
    Object* loaded = resources_->LoadOrThrow(path, &refusal);
    if (!refusal.empty()) Fail(fmt::format("refused resource path '{}': {}", path, refusal));
    if (!loaded) Fail(fmt::format("no resource at '{}'", path));
    return loaded;
}

}  // namespace tumble

namespace tumble {

const SceneNode& LoadContext::LoadTemplate(std::string_view path) {
    if (!resources_) Fail("templates are not available here");
    Object* loaded = resources_->FindLoaded(path);
    const std::vector<std::string>& chain = resources_->Loading();
    // Searched even when the template is already loaded. With a, b and c loading, asking for b
    // reports "b -> c -> b", leaving out a, which is not in the circle.
    if (auto it = std::find(chain.begin(), chain.end(), path); it != chain.end()) {
        std::string circle;
        for (; it != chain.end(); ++it)
            circle += *it + " -> ";
        Fail(fmt::format("the template '{}' includes itself ({}{})", path, circle, path));
    }
    if (chain.size() >= kMaxTemplateDepth)
        Fail(
            fmt::format("templates include templates deeper than the limit of {} levels", kMaxTemplateDepth));
    if (!loaded) {
        std::string refusal;
        loaded = resources_->LoadOrThrow(path, &refusal);
        if (!refusal.empty()) Fail(fmt::format("refused resource path '{}': {}", path, refusal));
    }
    if (!loaded) Fail(fmt::format("no template at '{}'", path));
    // The cache holds other kinds of resources too, so the path may lead to something that is no
    // node.
    auto* node = dynamic_cast<SceneNode*>(loaded);
    if (!node) Fail(fmt::format("'{}' is a {}, not a template", path, loaded->GetType().name));
    return *node;
}

}  // namespace tumble
